#pragma once

#include <QStringList>

#include <optional>

namespace platform {

// What the keyboard layout in use prints on the keys named by their XKB names ("AE12" is the
// key left of Backspace), in that order: the X server's keymap on X11, elsewhere the layout
// that XKB_DEFAULT_LAYOUT names. Nothing where neither tells (Wayland gives its keymap to the
// toolkit only, macOS keeps it to itself), or where a key shows nothing printable.
std::optional<QStringList> keyCapsOfLayout(const QStringList& keyNames);

} // namespace platform
