#pragma once

#include <QString>
#include <QStringList>

namespace emulator_control {

// Runs `/bin/bash path args...` and waits for it. The script's standard output is discarded
// (connected to the null device, so it can never block on a full pipe); standard input and
// error, environment and working directory are inherited. The exit status is not read.
// Safe to call from any thread.
void syncShellExec(const QString& path, const QStringList& args = {});

} // namespace emulator_control
