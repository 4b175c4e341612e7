#pragma once

class QWidget;

// Where the main window stood when the launcher last ended, under "Fensterposition" as "x,y".
// The position is the frame's, so it does not creep by the title bar under any window manager.
// Not on Wayland, where a window cannot place itself. Where no screen shows the whole window
// any more, it opens in the middle of the main screen.
void restoreWindowPosition(QWidget& window);
void keepWindowPosition(const QWidget& window);
