/*
 * Paints three pill-shaped badges into pixmaps and sets them on the labels it is given. One object
 * holds the text, colours and mark for each label; it measures the first label's font, derives one
 * size from the widest caption, and paints each badge at that size. As event filter on the labels
 * it repeats the whole drawing after a font, screen or language change. It belongs to the first
 * label and keeps plain pointers to the other two, which must therefore live as long.
 */
#include "main_window/drawing/rom_badges.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>

namespace main_window {
namespace {

struct Badge {
    QLabel* label;
    const char* text;
    QColor fill;
    QColor edge;
    QColor ink;
    // The mark in the circle, in a square of side 1 around its centre.
    QPainterPath mark;
};

// Coordinates are shares of the badge's height, with y growing downwards: at 24 px the stroke
// starts 6 px left of the centre, turns 1.92 px left of and 4.32 px below it, and ends 6 px to the
// right.
QPainterPath tick() {
    QPainterPath path({-0.25, 0.01});
    path.lineTo(-0.08, 0.18);
    path.lineTo(0.25, -0.16);
    return path;
}

QPainterPath cross() {
    QPainterPath path({-0.19, -0.19});
    path.lineTo(0.19, 0.19);
    path.moveTo(0.19, -0.19);
    path.lineTo(-0.19, 0.19);
    return path;
}

// The dot is a line only 0.01 long; the round caps of draw()'s pen make it as wide as the stroke.
QPainterPath exclamation() {
    QPainterPath path({0, -0.28});
    path.lineTo(0, 0.06);
    path.moveTo(0, 0.26);
    path.lineTo(0, 0.27);
    return path;
}

Badge makeBadge(QLabel* label, const char* text, QRgb fill, QRgb edge, QRgb ink,
                QPainterPath mark) {
    return Badge{label, text, QColor(fill), QColor(edge), QColor(ink), std::move(mark)};
}

class RomBadges : public QObject {
public:
    RomBadges(QLabel* present, QLabel* incomplete, QLabel* missing) : QObject(present) {
        // The texts are only marked for translation here; caption() translates them at each
        // drawing, so a language change shows.
        badges_[0] = makeBadge(present, QT_TRANSLATE_NOOP("RomBadges", "ROMs vorhanden"), 0xe8f5e9,
                               0x2e7d32, 0x1b5e20, tick());
        badges_[1] = makeBadge(incomplete, QT_TRANSLATE_NOOP("RomBadges", "ROMs unvollständig"),
                               0xfff3e0, 0xb35c00, 0x7a3e00, exclamation());
        badges_[2] = makeBadge(missing, QT_TRANSLATE_NOOP("RomBadges", "ROMs fehlen"), 0xfdecea,
                               0xc62828, 0xb71c1c, cross());
        for (const Badge& badge : badges_)
            badge.label->installEventFilter(this);
        draw();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::ScreenChangeInternal ||
            event->type() == QEvent::LanguageChange)
            draw();
        // The label still has to handle the event itself.
        return false;
    }

private:
    void draw() {
        QLabel* first = badges_.front().label;
        // A copy, so the label's font stays as it is and no FontChange comes back to the filter.
        QFont font = first->font();
        font.setWeight(QFont::Bold);
        const QFontMetricsF metrics(font);
        // The proportions of the badge as it was drawn for a 12 px text: 24 px high.
        const qreal height = std::ceil(metrics.height() * 1.6);
        const qreal textStart = height * 1.12;
        qreal widest = 0;
        for (const Badge& badge : badges_)
            widest = std::max(widest, metrics.horizontalAdvance(caption(badge)));
        // At height 24 the circle spans 4 to 20 and the text starts at 26.88; a widest caption of
        // 90.3 and 12 px of room at the right make 129.18, so the badge is 130 px wide.
        const QSize size(static_cast<int>(std::ceil(textStart + widest + height * 0.5)),
                         static_cast<int>(height));
        const qreal ratio = first->devicePixelRatioF();
        for (const Badge& badge : badges_) {
            // The pixmap holds device pixels, 260 x 48 for a 130 x 24 badge at ratio 2; with the
            // ratio set before the painter starts, all drawing below stays in the label's units.
            QPixmap pixmap(size * ratio);
            pixmap.setDevicePixelRatio(ratio);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            const QRectF outline =
                QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5);
            painter.setPen(badge.edge);
            painter.setBrush(badge.fill);
            painter.drawRoundedRect(outline, outline.height() / 2, outline.height() / 2);
            const QPointF centre(height / 2, height / 2);
            const qreal circle = height * 2 / 3;
            painter.setPen(Qt::NoPen);
            painter.setBrush(badge.edge);
            painter.drawEllipse(centre, circle / 2, circle / 2);
            QPen markPen(Qt::white, height / 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            painter.setPen(markPen);
            painter.setBrush(Qt::NoBrush);
            painter.translate(centre);
            painter.scale(height, height);
            // The painter is now scaled by the height, which would widen the pen too: 2 px at
            // height 24 become 2/24 here and come out as 2 px again.
            QPen scaled = markPen;
            scaled.setWidthF(markPen.widthF() / height);
            painter.setPen(scaled);
            painter.drawPath(badge.mark);
            painter.resetTransform();
            painter.setFont(font);
            painter.setPen(badge.ink);
            painter.drawText(QRectF(textStart, 0, size.width() - textStart, height),
                             Qt::AlignLeft | Qt::AlignVCenter, caption(badge));
            // The painter must let go of the pixmap before the label gets it.
            painter.end();
            badge.label->setFixedSize(size);
            badge.label->setPixmap(pixmap);
        }
    }

    static QString caption(const Badge& badge) {
        return QCoreApplication::translate("RomBadges", badge.text);
    }

    std::array<Badge, 3> badges_;
};

} // namespace

// The object is owned by `present`. Call this once for a set of labels, as another call would add
// a second filter that draws them too.
void drawRomBadges(QLabel* present, QLabel* incomplete, QLabel* missing) {
    new RomBadges(present, incomplete, missing);
}

} // namespace main_window
