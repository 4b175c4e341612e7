#pragma once

#include <optional>

// `--help` and `--version`, answered on standard output like any command, without a window or
// a display. Answers the exit status when one of them was asked for; nullopt lets the launcher
// start. Other arguments are left to Qt.
std::optional<int> answerCommandLine(int argc, char** argv);
