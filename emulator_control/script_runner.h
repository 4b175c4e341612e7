#pragma once

#include <QString>
#include <QStringList>

namespace emulator_control {

// Runs `/bin/bash path args...` and waits for it. The script's standard output is discarded
// (connected to the null device, so it can never block on a full pipe); standard input and
// error, environment and working directory are inherited. The exit status is not read.
// Safe to call from any thread.
void syncShellExec(const QString& path, const QStringList& args = {});

// The same run, started now and waited for later (at the latest when it goes): the launcher
// starts "initial" while it builds its window, and the start-up waits for it where it would
// otherwise run it.
class StartedShellExec {
public:
    StartedShellExec(const QString& path, const QStringList& args);
    ~StartedShellExec();
    StartedShellExec(const StartedShellExec&) = delete;
    StartedShellExec& operator=(const StartedShellExec&) = delete;

    void wait();

private:
    long pid_ = -1;
};

} // namespace emulator_control
