/*
 * Answers nullopt for every request, so callers need a fallback.
 */
#include "platform/key_caps.h"

namespace platform {

std::optional<QStringList> keyCapsOfLayout(const QStringList&) {
    return std::nullopt;
}

} // namespace platform
