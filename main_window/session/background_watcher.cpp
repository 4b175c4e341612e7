#include "main_window/session/background_watcher.h"

#include <QMetaObject>

namespace main_window {

BackgroundWatcher::~BackgroundWatcher() {
    stop();
    join();
}

void BackgroundWatcher::launch(std::function<void()> work) {
    thread_ = std::thread(std::move(work));
}

void BackgroundWatcher::stop() {
    {
        std::lock_guard lock(mutex);
        stopped = true;
    }
    wake.notify_all();
}

void BackgroundWatcher::join() {
    if (thread_.joinable())
        thread_.join();
}

void BackgroundWatcher::post(std::function<void()> call) {
    // Under the lock: once stop has returned nothing more is posted, and a call posted
    // before goes with the receiver when that is destroyed.
    std::lock_guard lock(mutex);
    if (!stopped)
        QMetaObject::invokeMethod(receiver_, std::move(call), Qt::QueuedConnection);
}

} // namespace main_window
