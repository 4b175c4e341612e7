#include "main_window/session_watcher.h"

#include <QMetaObject>

#include <chrono>

namespace main_window {

SessionWatcher::SessionWatcher(QObject* receiver) : receiver_(receiver) {}

SessionWatcher::~SessionWatcher() {
    cancel();
    if (thread_.joinable())
        thread_.join();
}

void SessionWatcher::cancel() {
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
    }
    wake_.notify_all();
}

void SessionWatcher::start(std::function<void()> runStart, std::function<bool()> emulatorRunning,
                           std::function<void()> ended) {
    // The previous watch has posted its end and is leaving; this join is short.
    if (thread_.joinable())
        thread_.join();
    thread_ = std::thread([this, runStart = std::move(runStart),
                           emulatorRunning = std::move(emulatorRunning),
                           ended = std::move(ended)] { watch(runStart, emulatorRunning, ended); });
}

void SessionWatcher::watch(const std::function<void()>& runStart,
                           const std::function<bool()>& emulatorRunning,
                           const std::function<void()>& ended) {
    {
        std::lock_guard lock(mutex_);
        if (cancelled_)
            return;
        runStart();
    }
    while (emulatorRunning()) {
        std::unique_lock lock(mutex_);
        if (wake_.wait_for(lock, std::chrono::seconds(1), [this] { return cancelled_; }))
            return;
    }
    // Posting under the lock: the destructor cannot finish while this is queued, and once
    // the receiver is destroyed Qt drops the queued call with it.
    std::lock_guard lock(mutex_);
    if (!cancelled_)
        QMetaObject::invokeMethod(receiver_, ended, Qt::QueuedConnection);
}

} // namespace main_window
