#pragma once

#include <QString>

#include <optional>

namespace platform {

// The system-wide folder for applications: /Applications on macOS, none elsewhere.
std::optional<QString> applicationsFolder();

} // namespace platform
