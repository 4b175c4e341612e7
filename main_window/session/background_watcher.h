#pragma once

#include <QObject>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace main_window {

// The skeleton of a watcher that works on a thread of its own and hands its results to a
// receiver's thread: once stopped, nothing more reaches the receiver, and the receiver must
// outlive the watcher. A subclass joins the thread in its own destructor, before its members
// go.
class BackgroundWatcher {
public:
    BackgroundWatcher(const BackgroundWatcher&) = delete;
    BackgroundWatcher& operator=(const BackgroundWatcher&) = delete;

protected:
    explicit BackgroundWatcher(QObject* receiver) : receiver_(receiver) {}
    ~BackgroundWatcher();

    // Runs `work` on the thread; the one before must have ended (see join).
    void launch(std::function<void()> work);
    bool launched() const { return thread_.joinable(); }
    // Stopped for good: the thread is woken, and post hands nothing on from now on.
    void stop();
    void join();
    // From the thread: `call` on the receiver's thread, unless stopped.
    void post(std::function<void()> call);

    // Guards `stopped_` and the subclass's own state; `wake_` wakes the thread.
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopped_ = false;

private:
    QObject* receiver_;
    std::thread thread_;
};

} // namespace main_window
