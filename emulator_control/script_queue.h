#pragma once

#include "emulator_control/script_runner.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace emulator_control {

// One worker that does, one after the other and in the order asked for, what reaches the data
// folder or the settings file: the settings writes and the control script's words. The asking
// thread never waits for it; each job's `done` is handed to the receiver's thread afterwards.
//
// Destroying the queue gives what was asked for a bounded time (see finish), and no `done`
// reaches the receiver once it is gone; the receiver must outlive the queue (make it a
// member). A worker stuck in the kernel (a frozen disk) is left behind rather than joined, so
// the launcher can still end.
class ScriptQueue {
public:
    // What a job does, for telling the player what the window is waiting for.
    enum class Kind { Settings, Initial, Stop, Check };
    struct Busy {
        Kind kind;
        std::chrono::steady_clock::duration running;
    };

    explicit ScriptQueue(QObject* receiver);
    ~ScriptQueue();
    ScriptQueue(const ScriptQueue&) = delete;
    ScriptQueue& operator=(const ScriptQueue&) = delete;

    // Runs `/bin/bash path word` with `environment` added to the launcher's.
    void runWord(Kind kind, const QString& path, const QString& word,
                 const QStringList& environment, std::function<void()> done = {});
    // Waits for a run started elsewhere, as though it had been started here.
    void adopt(Kind kind, std::unique_ptr<ScriptRun> run, std::function<void()> done = {});
    // Any other work that must keep its place in the order.
    void post(Kind kind, std::function<void()> work, std::function<void()> done = {});
    // `done` once everything asked for before has ended.
    void then(std::function<void()> done);

    // The job under way and how long it has run; nothing when there is none.
    std::optional<Busy> busy() const;
    // Neither a job under way nor one waiting.
    bool idle() const;

    // For the quit: gives what was asked for `ms`, then drops what has not begun and ends the
    // run under way (TERM, KILL `graceMs` later). Returns within about ms + graceMs.
    void finish(int ms, int graceMs);
    // The quit has begun: the time the destructor leaves the jobs counts from now.
    void quitBegins();

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace emulator_control
