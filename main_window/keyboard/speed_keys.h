#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

struct xkb_state;

namespace main_window {

// The two keys that, with F12, change DOSBox-X's speed: the one left of Backspace (faster) and
// the one left of that (back to normal), by what the player's keyboard layout shows on them.
struct SpeedKeys {
    QString faster;
    QString normal;
};

// From the keyboard layout in use: the X server's keymap on X11, elsewhere the layout that
// XKB_DEFAULT_LAYOUT names. Nothing where neither tells (Wayland gives its keymap to the
// toolkit only).
std::optional<SpeedKeys> speedKeysOfLayout();

#ifdef Q_OS_LINUX
// What `state` (a keymap with its active layout) shows on the two keys; nothing when one of
// them shows nothing printable.
std::optional<SpeedKeys> speedKeysOf(xkb_state* state);
#endif

} // namespace main_window
