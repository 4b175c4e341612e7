#pragma once

#include <QString>

#include <functional>

class QObject;

namespace platform {

// Hands the file at `path` to the desktop's program for its kind. `notOpened` runs later on
// the caller's thread, while `context` lives, when the desktop has no such program; a
// program that stays open blocks nothing and outlives the launcher.
void openWithDesktop(const QString& path, QObject* context, std::function<void()> notOpened);

} // namespace platform
