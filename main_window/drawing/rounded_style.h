#pragma once

#include <QMargins>
#include <QProxyStyle>

namespace main_window {

// Rounded group frames with bold titles and push buttons drawn from the widget's palette. Set on
// the widgets one by one instead of a style sheet: a style sheet makes every combo box build its
// pop-up at start.
class RoundedStyle : public QProxyStyle {
public:
    // Buttons get `padding` around their text; `edged` ones a line that stands out from the
    // window. A focused button shows a ring in the palette's highlight.
    RoundedStyle(QMargins padding, bool edged);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;

private:
    QMargins padding_;
    bool edged_;
};

} // namespace main_window
