#pragma once

#include <QString>

namespace main_window {

// The launcher's way of reporting its own small failures: one line on standard output. Its
// text may come from outside (a path, the control script's words): control characters are
// written as \xNN, so nothing reaches a terminal as a command.
void printLine(const QString& line);

// The text with every control character but line break and tab written as \xNN.
QString withoutControls(const QString& text);

} // namespace main_window
