#pragma once

#include <QStringList>

#include <optional>

struct xkb_state;

namespace platform {

// What `state` (a keymap with its active layout) shows on the keys, as keyCapsOfLayout; where
// the layouts are XKB's.
std::optional<QStringList> keyCapsOf(xkb_state* state, const QStringList& keyNames);

} // namespace platform
