#pragma once

#include <QObject>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace main_window {

// The skeleton of a watcher that works on a thread of its own and hands its results to a
// receiver's thread: once stopped, nothing more reaches the receiver, and the receiver must
// outlive it. Made the last member of its owner, it is destroyed first: the thread is stopped
// and joined while everything else of the owner still lives.
class BackgroundWatcher {
public:
    explicit BackgroundWatcher(QObject* receiver) : receiver_(receiver) {}
    ~BackgroundWatcher();
    BackgroundWatcher(const BackgroundWatcher&) = delete;
    BackgroundWatcher& operator=(const BackgroundWatcher&) = delete;

    // Runs `work` on the thread; the one before must have ended (see join).
    void launch(std::function<void()> work);
    bool launched() const { return thread_.joinable(); }
    // Stopped for good: the thread is woken, and post hands nothing on from now on.
    void stop();
    void join();
    // From the thread: `call` on the receiver's thread, unless stopped.
    void post(std::function<void()> call);

    // Guards `stopped` and the owner's state the thread shares; `wake` wakes the thread.
    std::mutex mutex;
    std::condition_variable wake;
    bool stopped = false;

private:
    QObject* receiver_;
    std::thread thread_;
};

} // namespace main_window
