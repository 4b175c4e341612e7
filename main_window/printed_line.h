#pragma once

#include <QString>

namespace main_window {

// The launcher's way of reporting its own small failures: one line on standard output.
void printLine(const QString& line);

} // namespace main_window
