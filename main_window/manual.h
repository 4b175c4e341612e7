#pragma once

#include <QString>

#include <optional>

namespace main_window {

// A manual among the app's resources: name without extension, extension, folder.
struct Manual {
    QString resource;
    QString type;
    QString directory;
};

// The manual of the edition stored under "Variante"; nothing for an unknown or missing one.
std::optional<Manual> manualFor(const std::optional<QString>& variante);

} // namespace main_window
