#pragma once

#include <functional>

class QWidget;

namespace main_window {

// Return and Enter that no control of `view` used call `press`: an open pop-up list only picks
// its item, a focused button presses itself, a held key does not repeat.
void sendUnusedReturnTo(QWidget* view, std::function<void()> press);

} // namespace main_window
