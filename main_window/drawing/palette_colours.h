#pragma once

#include <QColor>
#include <QPalette>

namespace main_window {

// Colours derived from a palette's text roles, so that they stay readable in light and dark
// themes alike.

// The contrast ratio of two colours, 1 to 21, as accessibility guidelines define it.
double contrastRatio(const QColor& a, const QColor& b);

// `text` moved towards `background` as far as it keeps at least `ratio` against it.
QColor softened(const QColor& text, const QColor& background, double ratio);

// Secondary text on the window: lighter than WindowText, still at least 4.5:1.
QColor secondaryText(const QPalette& palette);
// Frames and other lines that carry meaning: at least 3:1 against the window.
QColor frameLine(const QPalette& palette);
// The focus ring: the palette's highlight, darkened or lightened where it would not stand out
// 3:1 against the window it is drawn on.
QColor focusRing(const QPalette& palette);

} // namespace main_window
