#pragma once

#include <QObject>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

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

    // Starts a watch; the previous one must have delivered `ended` already.
    void start(std::function<void()> runStart, std::function<bool()> emulatorRunning,
               std::function<void()> ended);

    // Ends watching for good, without `ended`. A start command not sent yet is never sent, one
    // under way is waited for, so a stop command sent afterwards finds what it started.
    void cancel();

private:
    void watch(const std::function<void()>& runStart, const std::function<bool()>& emulatorRunning,
               const std::function<void()>& ended);

    QObject* receiver_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool cancelled_ = false;
    std::thread thread_;
};

} // namespace main_window
