#pragma once

#include <QString>

namespace platform {

// The per-user folder for the app's data (ROMs, game folders, emulator configuration).
QString applicationDataFolder();

// The folder an XDG variable names, such as XDG_CONFIG_HOME; one that is unset or not absolute
// counts as unset, which gives `underHome` below the home folder.
QString xdgFolder(const char* variable, const QString& underHome);

// Whether a window can be shown at all: on macOS always; elsewhere with an X11 or Wayland
// display, or with a Qt platform named in the environment.
bool displayPossible();

// Whether Qt, with the platform that `argv` and the environment choose, shows the window on an
// X11 or Wayland display: on macOS never; elsewhere unless a -platform argument or
// QT_QPA_PLATFORM names another platform (offscreen, say), which Qt judges itself.
bool needsDisplayServer(int argc, char** argv);

// The machine name as macOS's hw.machine would give it ("arm64", "x86_64").
QString machineName();

// The running program's file, known before the application object exists.
QString executablePath();

// The login name of the user running the process.
QString loginName();

// The number of the user the process runs as.
uint userNumber();

} // namespace platform
