#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace main_window {

// The two keys that, with F12, change DOSBox-X's speed: the one left of Backspace (faster) and
// the one left of that (back to normal), by what the player's keyboard layout shows on them.
struct SpeedKeys {
    QString faster;
    QString normal;
};

// The two keys by their XKB names, faster first.
inline const QStringList speedKeyNames{QStringLiteral("AE12"), QStringLiteral("AE11")};

// From the keyboard layout in use, as platform::keyCapsOfLayout reads it; nothing where that
// does not tell.
std::optional<SpeedKeys> speedKeysOfLayout();

} // namespace main_window
