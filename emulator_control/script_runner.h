#pragma once

#include <QString>
#include <QStringList>

#include <mutex>

#include <sys/types.h>

namespace emulator_control {

// Runs `/bin/bash path args...` and waits for it. The script's standard output is discarded
// (connected to the null device, so it can never block on a full pipe); standard input and
// error, environment and working directory are inherited. The exit status is not read.
// Safe to call from any thread.
void syncShellExec(const QString& path, const QStringList& args = {});

// A run of the control script that may be ended from outside, for the runs that must never
// hold up the window or the quit. The script runs in a process group of its own, so a signal
// reaches whatever it has started in the foreground too (the emulator runs in a session of
// its own and is left alone). Its output goes where syncShellExec's goes. Thread-safe; one run
// per object.
class ScriptRun {
public:
    ScriptRun() = default;
    // Ends a run still going: TERM, and KILL to what is left shortly after.
    ~ScriptRun();
    ScriptRun(const ScriptRun&) = delete;
    ScriptRun& operator=(const ScriptRun&) = delete;

    // `environment` ("NAME=value") is added to the launcher's own. False when the run could
    // not start or was signalled before: a run ended before it began never begins.
    bool start(const QString& path, const QStringList& args, const QStringList& environment = {});
    // Waits at most `ms` (negative: as long as it takes) for the script to end; true once it
    // has, or when it never started.
    bool wait(int ms);
    // The signal to the script's process group, while the script has not been waited for.
    void signal(int number);
    // TERM, and after `graceMs` KILL; returns once the script has ended, or shortly after the
    // KILL when it is stuck in the kernel, which it is then left to.
    void end(int graceMs);

private:
    bool reaped(int options);

    std::mutex mutex_;
    pid_t pid_ = -1;
    bool done_ = false;
};

} // namespace emulator_control
