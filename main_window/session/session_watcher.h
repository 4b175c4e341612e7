#pragma once

#include "emulator_control/script_runner.h"
#include "main_window/session/background_watcher.h"

#include <QObject>

#include <functional>
#include <memory>

namespace main_window {

// The background half of a game session: runs the start command, then probes once a second
// until the emulator is gone, and finally hands `ended` to the receiver's thread.
// Destroying the watcher cancels the wait and joins the thread, so `ended` never reaches a
// receiver that is gone; the receiver must outlive the watcher (make it a member).
class SessionWatcher {
public:
    explicit SessionWatcher(QObject* receiver);
    ~SessionWatcher();
    SessionWatcher(const SessionWatcher&) = delete;
    SessionWatcher& operator=(const SessionWatcher&) = delete;

    // Starts a watch; the previous one must have delivered `ended` already. `runStart` gets
    // the run to start the command with; without it, only an emulator already running is
    // watched.
    void start(std::function<void(emulator_control::ScriptRun&)> runStart,
               std::function<bool()> emulatorRunning, std::function<void()> ended);

    // Ends watching for good, without `ended`, and at once. A start command not sent yet is
    // never sent; one under way is asked to end (TERM), and ended for good (KILL) by the
    // destructor if it is still there shortly after.
    void cancel();

private:
    void watch(const std::function<void(emulator_control::ScriptRun&)>& runStart,
               const std::function<bool()>& emulatorRunning, const std::function<void()>& ended);

    std::unique_ptr<emulator_control::ScriptRun> run_;
    BackgroundWatcher watcher_;
};

} // namespace main_window
