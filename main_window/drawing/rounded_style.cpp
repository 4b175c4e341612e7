/*
 * Draws and measures group boxes and push buttons its own way and leaves other elements to
 * QProxyStyle. Measuring and drawing have to agree: sizeFromContents adds the margin that
 * drawPrimitive keeps free for the focus ring, and subControlRect measures the title in the same
 * bold font that drawComplexControl gives the painter. Change one side of such a pair only
 * together with the other.
 */
#include "main_window/drawing/rounded_style.h"

#include "main_window/drawing/palette_colours.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>

#include <algorithm>

namespace main_window {

RoundedStyle::RoundedStyle(QMargins padding, bool edged) : padding_(padding), edged_(edged) {}

namespace {

// Room around each button for its focus ring, which is drawn on the window, so that it stands
// out against the window whatever colour the button has.
constexpr int ringRoom = 3;

// A share of 0 gives `from`, 1 gives `to`; a channel of 0.2 leaning 0.08 towards 1.0 becomes
// 0.264. Keep the share between 0 and 1, so that the channels stay in the range fromRgbF takes.
// The result is opaque, whatever alpha the two colours have.
QColor blended(const QColor& from, const QColor& to, double share) {
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * share,
                            from.greenF() + (to.greenF() - from.greenF()) * share,
                            from.blueF() + (to.blueF() - from.blueF()) * share);
}

} // namespace

void RoundedStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    switch (element) {
    case PE_FrameGroupBox:
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(frameLine(option->palette));
        painter->setBrush(Qt::NoBrush);
        // The half pixel puts the middle of a one-pixel line on the middle of the outermost
        // pixels, so it is sharp and not cut off.
        painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        painter->restore();
        return;
    case PE_PanelButtonCommand: {
        // A disabled button does not react to the pointer.
        const bool hovered = (option->state & State_MouseOver) && (option->state & State_Enabled);
        const QPalette& palette = option->palette;
        const QRectF outer = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
        // Counted from the widget's edge, the button's outline runs at 3.5 px and covers 3 to 4,
        // while the two-pixel ring below runs at 1 px and covers 0 to 2. One pixel of window stays
        // visible between them.
        const QRectF button = outer.adjusted(ringRoom, ringRoom, -ringRoom, -ringRoom);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (edged_)
            painter->setPen(frameLine(palette));
        else
            painter->setPen(Qt::NoPen);
        // Hover leans a little towards the label's colour, which keeps the label readable.
        painter->setBrush(hovered ? blended(palette.color(QPalette::Button),
                                            palette.color(QPalette::ButtonText), 0.08)
                                  : palette.color(QPalette::Button));
        painter->drawRoundedRect(button, 6, 6);
        if (option->state & State_HasFocus) {
            painter->setPen(QPen(focusRing(palette), 2));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(outer.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        }
        painter->restore();
        return;
    }
    case PE_FrameFocusRect:
        // The ring around the button says it already.
        if (qobject_cast<const QPushButton*>(widget))
            return;
        // A call without a widget ends here too, since qobject_cast gives null for null.
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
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
    // Only the painter's font changes, not the widget's, so the controls inside the group keep
    // their weight.
    painter->setFont(titleFont(painter->font()));
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    painter->restore();
}

// The title sits above the frame, indented; the contents keep clear of the frame's rounding.
QRect RoundedStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                   SubControl part, const QWidget* widget) const {
    // The cast gives null for an option of another type, and the base class then answers.
    const auto* group = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || !group)
        return QProxyStyle::subControlRect(control, option, part, widget);
    const QFontMetrics title(titleFont(widget ? widget->font() : QFont()));
    const int titleHeight = std::max(14, title.height());
    // For a group of 200 x 100 and a title 17 px high, the frame starts at y 17 and is 83 high;
    // the contents start at (11, 30) and measure 178 x 61.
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
        // Other parts, such as the check box of a checkable group, stay where the base class puts
        // them.
        return QProxyStyle::subControlRect(control, option, part, widget);
    }
}

QSize RoundedStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                     const QSize& size, const QWidget* widget) const {
    if (type != CT_PushButton)
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    // The line and the ring's room count on both sides. With a padding of 14, 6, 14, 6 and a line,
    // contents of 60 x 17 grow to 88 x 29 and then by 8 to 96 x 37; without the line the last step
    // adds 6.
    const int edge = (edged_ ? 2 : 0) + 2 * ringRoom;
    return size.grownBy(padding_) + QSize(edge, edge);
}

} // namespace main_window
