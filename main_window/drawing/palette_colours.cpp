/*
 * Picks colours by measured contrast instead of fixed values. The pickers blend in twentieths and
 * test each candidate against the limit plus margin: softened gives up contrast until the next
 * step would fall short, while focusRing moves on until a step is enough.
 */
#include "main_window/drawing/palette_colours.h"

#include <algorithm>
#include <cmath>

namespace main_window {

namespace {

// Undoes the sRGB curve for a channel from 0 to 1, because luminance is a weighted sum of linear
// light.
double channel(double value) {
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& colour) {
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

QColor blend(const QColor& from, const QColor& to, double share) {
    const auto mix = [share](int a, int b) {
        return static_cast<int>(std::lround(a + (b - a) * share));
    };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                  mix(from.blue(), to.blue()));
}

// A little above the threshold: antialiasing and rounding must not drop a colour below it.
constexpr double margin = 0.3;

} // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Black on white with ratio 4.5 has to reach 4.8: step 8 gives grey 102 at about 5.7, step 9 grey
// 115 at about 4.74, so 102 is returned. Text that already fails at step 1 comes back unchanged.
QColor softened(const QColor& text, const QColor& background, double ratio) {
    QColor best = text;
    // Steps of 5 %: fine enough for the eye, and no colour between the steps is needed.
    for (int step = 1; step <= 20; ++step) {
        const QColor candidate = blend(text, background, step / 20.0);
        if (contrastRatio(candidate, background) < ratio + margin)
            break;
        best = candidate;
    }
    return best;
}

QColor secondaryText(const QPalette& palette) {
    return softened(palette.color(QPalette::WindowText), palette.color(QPalette::Window), 4.5);
}

QColor frameLine(const QPalette& palette) {
    return softened(palette.color(QPalette::WindowText), palette.color(QPalette::Window), 3.0);
}

QColor focusRing(const QPalette& palette) {
    const QColor window = palette.color(QPalette::Window);
    const QColor highlight = palette.color(QPalette::Highlight);
    if (contrastRatio(highlight, window) >= 3.0 + margin)
        return highlight;
    const QColor text = palette.color(QPalette::WindowText);
    // The first step that passes stays closest to the highlight. Step 20 is the text colour
    // itself, which is also the result when no step passes.
    for (int step = 1; step <= 20; ++step) {
        const QColor candidate = blend(highlight, text, step / 20.0);
        if (contrastRatio(candidate, window) >= 3.0 + margin)
            return candidate;
    }
    return text;
}

} // namespace main_window
