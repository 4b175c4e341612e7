#pragma once

namespace main_window {

// Every dialog of the application opens with the focus on its default button, and Return or
// Enter on a check box presses that button instead of ticking the box, whatever keys the
// platform theme gives buttons. Once per application; later calls do nothing.
void keepDialogKeysPlain();

} // namespace main_window
