/*
 * Jobs go into a deque under one mutex; a single thread, started by the first job, takes them from
 * the front and runs each with the mutex released. The state sits in a shared_ptr that the
 * worker's lambda holds too, so it stays valid when the destructor has to detach the thread. One
 * condition variable serves both directions: it wakes the worker for a job or a stop, and wakes
 * finish and the destructor when a job or the worker has ended.
 */
#include "emulator_control/script_queue.h"

#include <QMetaObject>

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace emulator_control {

// Shared with the worker, which may outlive the queue when the kernel holds it.
struct ScriptQueue::State : std::enable_shared_from_this<State> {
    using Clock = std::chrono::steady_clock;

    // With no run, no word and no work, as then() posts it, a job only marks a place in the order
    // and its done is still delivered.
    struct Job {
        ScriptQueue::Kind kind;
        // A run to start (path and word), a run started elsewhere, or plain work.
        QString path;
        QString word;
        QStringList environment;
        std::shared_ptr<ScriptRun> run;
        std::function<void()> work;
        std::function<void()> done;
    };

    std::mutex mutex;
    std::condition_variable changed;
    QObject* receiver = nullptr;
    std::deque<Job> jobs;
    // Set exactly while a job is under way; runningSince has a meaning only then.
    std::optional<Kind> runningKind;
    Clock::time_point runningSince;
    // Null while plain work runs, so finish can end a script but has to leave work to return by
    // itself.
    std::shared_ptr<ScriptRun> running;
    bool stopping = false;
    // Since the quit began: the time left to the jobs at the end counts from there.
    std::optional<Clock::time_point> quitSince;
    bool workerDone = false;
    std::thread worker;

    void serve();
    void add(Job job);
};

void ScriptQueue::State::add(Job job) {
    {
        const std::lock_guard lock(mutex);
        // A job that comes after the stop is dropped, and its done is never called.
        if (stopping)
            return;
        jobs.push_back(std::move(job));
        if (!worker.joinable())
            worker = std::thread([self = shared_from_this()] { self->serve(); });
    }
    changed.notify_all();
}

void ScriptQueue::State::serve() {
    std::unique_lock lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return stopping || !jobs.empty(); });
        if (stopping)
            break;
        Job job = std::move(jobs.front());
        jobs.pop_front();
        runningKind = job.kind;
        runningSince = Clock::now();
        // Made under the lock and published in running before the script starts, so finish can
        // reach the run even in that gap: a signal sent then keeps start from starting it.
        if (!job.run && !job.word.isEmpty())
            job.run = std::make_shared<ScriptRun>();
        running = job.run;
        lock.unlock();
        if (job.run) {
            if (!job.word.isEmpty())
                job.run->start(job.path, {job.word}, job.environment);
            // Returns at once when start failed, so done is posted for a script that never ran,
            // too.
            job.run->wait(-1);
        } else if (job.work) {
            job.work();
        }
        lock.lock();
        runningKind.reset();
        running.reset();
        // Posted under the lock: the queue's destructor clears the receiver under it, and a
        // receiver destroyed later takes the queued call with it.
        if (job.done && receiver && !stopping)
            QMetaObject::invokeMethod(receiver, std::move(job.done), Qt::QueuedConnection);
        changed.notify_all();
    }
    workerDone = true;
    changed.notify_all();
}

ScriptQueue::ScriptQueue(QObject* receiver) : state_(std::make_shared<State>()) {
    state_->receiver = receiver;
}

ScriptQueue::~ScriptQueue() {
    using std::chrono::milliseconds;
    // What the jobs get of the quit, counted from its beginning.
    constexpr milliseconds leftMs(500);
    constexpr int graceMs = 200;
    constexpr int leavingMs = 50;
    State::Clock::time_point since;
    {
        const std::lock_guard lock(state_->mutex);
        since = state_->quitSince.value_or(State::Clock::now());
    }
    // If quitBegins was called 300 ms ago, finish gets 200 ms; after 800 ms it gets 0 and drops at
    // once what has not begun.
    const auto spent = std::chrono::duration_cast<milliseconds>(State::Clock::now() - since);
    finish(int(std::max(milliseconds(0), leftMs - spent).count()), graceMs);
    std::unique_lock lock(state_->mutex);
    state_->receiver = nullptr;
    state_->stopping = true;
    state_->changed.notify_all();
    if (!state_->worker.joinable())
        return;
    const bool ended = state_->changed.wait_for(lock, std::chrono::milliseconds(leavingMs),
                                                [this] { return state_->workerDone; });
    // Moved out so that the state keeps an empty handle: a detached worker may release the state
    // last, and destroying a joinable std::thread would terminate the program.
    std::thread worker = std::move(state_->worker);
    lock.unlock();
    if (ended)
        worker.join();
    else
        worker.detach();
}

void ScriptQueue::runWord(Kind kind, const QString& path, const QString& word,
                          const QStringList& environment, std::function<void()> done) {
    state_->add({kind, path, word, environment, {}, {}, std::move(done)});
}

void ScriptQueue::adopt(Kind kind, std::unique_ptr<ScriptRun> run, std::function<void()> done) {
    state_->add(
        {kind, {}, {}, {}, std::shared_ptr<ScriptRun>(std::move(run)), {}, std::move(done)});
}

void ScriptQueue::post(Kind kind, std::function<void()> work, std::function<void()> done) {
    state_->add({kind, {}, {}, {}, {}, std::move(work), std::move(done)});
}

void ScriptQueue::then(std::function<void()> done) {
    post(Kind::Check, {}, std::move(done));
}

std::optional<ScriptQueue::Busy> ScriptQueue::busy() const {
    const std::lock_guard lock(state_->mutex);
    if (!state_->runningKind)
        return std::nullopt;
    return Busy{*state_->runningKind, State::Clock::now() - state_->runningSince};
}

bool ScriptQueue::idle() const {
    const std::lock_guard lock(state_->mutex);
    return !state_->runningKind && state_->jobs.empty();
}

void ScriptQueue::quitBegins() {
    const std::lock_guard lock(state_->mutex);
    // The first call counts; a later one does not lengthen the time.
    if (!state_->quitSince)
        state_->quitSince = State::Clock::now();
}

void ScriptQueue::finish(int ms, int graceMs) {
    State& state = *state_;
    std::unique_lock lock(state.mutex);
    // The worker takes a job off the deque and sets runningKind under one hold of the lock, so the
    // queue never looks settled between the two.
    const auto settled = [&state] { return !state.runningKind && state.jobs.empty(); };
    if (state.changed.wait_for(lock, std::chrono::milliseconds(ms), settled))
        return;
    // Nothing more is begun or told.
    state.stopping = true;
    state.jobs.clear();
    state.changed.notify_all();
    // The copy keeps the run alive for end() after the worker has reset running.
    const std::shared_ptr<ScriptRun> run = state.running;
    lock.unlock();
    // The run is ended outside the lock: the worker takes it to reap the script.
    if (run)
        run->end(graceMs);
}

} // namespace emulator_control
