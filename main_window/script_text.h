#pragma once

#include <QString>

namespace main_window {

// The control script speaks German, and its log stays so; what it says to the player is shown
// in the window's language. Known sentences are translated with their paths and names kept as
// they are; a text that is no known sentence is shown as it came.
QString scriptTextForPlayer(const QString& german);

} // namespace main_window
