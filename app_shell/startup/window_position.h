#pragma once

class QWidget;

// Where the main window stood when the launcher last ended, under "Fensterposition" as "x,y".
// Not on Wayland, where a window cannot place itself. A stored position that no screen shows
// any more is ignored, so the window never opens out of sight.
void restoreWindowPosition(QWidget& window);
void keepWindowPosition(const QWidget& window);
