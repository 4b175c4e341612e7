#pragma once

class QMessageBox;

namespace main_window {

// Every text of the box shown as it is: a path or the control script's words may hold
// markup, which must neither render nor become a link. Call once its texts are set.
void plainTextOnly(QMessageBox& box);

} // namespace main_window
