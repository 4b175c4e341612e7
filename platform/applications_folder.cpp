/*
 * Settles the folder at compile time, so the answer never varies within one build.
 */
#include "platform/applications_folder.h"

namespace platform {

std::optional<QString> applicationsFolder() {
#ifdef Q_OS_MACOS
    return QStringLiteral("/Applications");
#else
    return std::nullopt;
#endif
}

} // namespace platform
