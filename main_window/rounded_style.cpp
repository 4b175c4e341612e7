/*
 * Paints group boxes and push buttons with rounded corners and hands the other elements to
 * QProxyStyle. For a group box, subControlRect lays out title, frame and contents, and
 * drawComplexControl sets the title's font before the base style draws. Both take that font from
 * titleFont: measured and drawn with different weights, the title might not fit its rectangle.
 */
#include "main_window/rounded_style.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOption>

#include <algorithm>

namespace main_window {

RoundedStyle::RoundedStyle(QMargins padding, bool edged) : padding_(padding), edged_(edged) {}

void RoundedStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    switch (element) {
    case PE_FrameGroupBox:
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(option->palette.color(QPalette::Midlight));
        painter->setBrush(Qt::NoBrush);
        // The pen is one unit wide and centred on the path: for a width of 100 the path runs from
        // 0.5 to 99.5 and the stroke fills 0 to 100, so no edge is cut off.
        painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        painter->restore();
        return;
    case PE_PanelButtonCommand: {
        // A disabled button keeps its plain colour under the mouse.
        const bool hovered = (option->state & State_MouseOver) && (option->state & State_Enabled);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (edged_)
            painter->setPen(option->palette.color(QPalette::Mid));
        else
            painter->setPen(Qt::NoPen);
        painter->setBrush(option->palette.color(hovered ? QPalette::Light : QPalette::Button));
        painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        painter->restore();
        return;
    }
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

namespace {

QFont titleFont(QFont font) {
    font.setWeight(QFont::DemiBold);
    return font;
}

} // namespace

void RoundedStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const {
    if (control != CC_GroupBox) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    painter->save();
    painter->setFont(titleFont(painter->font()));
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    painter->restore();
}

// The title sits above the frame, indented; the contents keep clear of the frame's rounding.
QRect RoundedStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                   SubControl part, const QWidget* widget) const {
    // Null when the option is of another type; the base style then answers.
    const auto* group = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || !group)
        return QProxyStyle::subControlRect(control, option, part, widget);
    const QFontMetrics title(titleFont(widget ? widget->font() : QFont()));
    const int titleHeight = std::max(14, title.height());
    // A box 200 by 100 with a title 17 high gets a frame 83 high from y 17, and contents 178 by 61
    // from (11, 30).
    const QRect frame = group->rect.adjusted(0, titleHeight, 0, 0);
    switch (part) {
    case SC_GroupBoxFrame:
        return frame;
    case SC_GroupBoxContents:
        return frame.adjusted(11, 13, -11, -9);
    case SC_GroupBoxLabel:
        return QRect(group->rect.left() + 18, group->rect.top(),
                     title.horizontalAdvance(group->text) + 4, titleHeight);
    default:
        return QProxyStyle::subControlRect(control, option, part, widget);
    }
}

QSize RoundedStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                     const QSize& size, const QWidget* widget) const {
    if (type != CT_PushButton)
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    const int edge = edged_ ? 2 : 0;
    // Replaces the base style's own button size: 60 by 20 with margins of 10 at the sides and 4
    // above and below gives 80 by 28, with an edge 82 by 30.
    return size.grownBy(padding_) + QSize(edge, edge);
}

} // namespace main_window
