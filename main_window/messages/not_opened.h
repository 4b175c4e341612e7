#pragma once

#include <QString>

class QWidget;

namespace main_window {

// A file or folder missing, or one no program of the desktop opens: `what`, and what the
// player can do about it, in a box on `window`, modal.
void tellNotOpened(QWidget* window, const QString& what, const QString& todo);

} // namespace main_window
