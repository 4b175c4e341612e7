#pragma once

#include <QString>

namespace platform {

// The per-user folder for the app's data (ROMs, game folders, emulator configuration).
QString applicationDataFolder();

// The machine name as macOS's hw.machine would give it ("arm64", "x86_64").
QString machineName();

// The login name of the user running the process.
QString loginName();

} // namespace platform
