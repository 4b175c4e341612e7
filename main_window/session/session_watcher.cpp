#include "main_window/session/session_watcher.h"

#include <chrono>
#include <csignal>

namespace main_window {

namespace {

// How long a cancelled start command has to end after its TERM before it is killed.
constexpr int startGraceMs = 300;

} // namespace

SessionWatcher::SessionWatcher(QObject* receiver) : watcher_(receiver) {}

SessionWatcher::~SessionWatcher() {
    cancel();
    if (run_ && !run_->wait(startGraceMs))
        run_->signal(SIGKILL);
    watcher_.join();
}

void SessionWatcher::cancel() {
    watcher_.stop();
    // Never under the lock, and never waiting: the quit must not depend on the script.
    if (run_)
        run_->signal(SIGTERM);
}

void SessionWatcher::start(std::function<void(emulator_control::ScriptRun&)> runStart,
                           std::function<bool()> emulatorRunning, std::function<void()> ended) {
    // The previous watch has posted its end and is leaving; this join is short.
    watcher_.join();
    run_ = std::make_unique<emulator_control::ScriptRun>();
    {
        std::lock_guard lock(watcher_.mutex);
        if (watcher_.stopped || !runStart)
            run_->signal(SIGTERM);
    }
    watcher_.launch([this, runStart = std::move(runStart),
                     emulatorRunning = std::move(emulatorRunning),
                     ended = std::move(ended)] { watch(runStart, emulatorRunning, ended); });
}

void SessionWatcher::watch(const std::function<void(emulator_control::ScriptRun&)>& runStart,
                           const std::function<bool()>& emulatorRunning,
                           const std::function<void()>& ended) {
    // A cancel from here on keeps the run from starting or ends it.
    if (runStart)
        runStart(*run_);
    while (emulatorRunning()) {
        std::unique_lock lock(watcher_.mutex);
        if (watcher_.wake.wait_for(lock, std::chrono::seconds(1),
                                   [this] { return watcher_.stopped; }))
            return;
    }
    watcher_.post(ended);
}

} // namespace main_window
