/*
 * Asks the platform for the caps of the keys in speedKeyNames and relies on their order: first
 * faster, then normal.
 */
#include "main_window/keyboard/speed_keys.h"

#include "platform/key_caps.h"

namespace main_window {

std::optional<SpeedKeys> speedKeysOfLayout() {
    const std::optional<QStringList> caps = platform::keyCapsOfLayout(speedKeyNames);
    if (!caps)
        return std::nullopt;
    return SpeedKeys{caps->at(0), caps->at(1)};
}

} // namespace main_window
