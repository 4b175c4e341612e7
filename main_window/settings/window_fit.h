#pragma once

#include <QSize>

#include <optional>

class QComboBox;

namespace main_window {

// The game window the control script makes of the chosen size on a screen with `room` free
// pixels (lib/screen.sh, fit_window_size in lib/config.sh): nothing when the size fits with the
// window's frame and menu bar, else the largest 4:3 size that does.
std::optional<QSize> fittedWindowSize(QSize chosen, QSize room);

// Keeps the items of the resolution pop-up saying which size the game gets on the screen the
// pop-up's window is on now, as the screen or its free area changes.
void markUnfitSizes(QComboBox* popUp);

} // namespace main_window
