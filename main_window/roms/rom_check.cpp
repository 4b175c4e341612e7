#include "main_window/roms/rom_check.h"

#include "emulator_control/command_words.h"
#include "emulator_control/script_runner.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>

namespace main_window {

RomCheck::RomCheck(QObject* receiver, emulator_control::ScriptState state,
                   std::function<void(const RomState&)> shown)
    : state_(std::move(state)), shown_(std::move(shown)), watcher_(receiver) {}

void RomCheck::request(const QString& scriptPath) {
    {
        std::lock_guard lock(watcher_.mutex);
        scriptPath_ = scriptPath;
        pending_ = true;
        if (!watcher_.launched())
            watcher_.launch([this] { run(); });
    }
    watcher_.wake.notify_all();
}

// A check waits after the one before until the checks have had a twentieth of the time: a
// storm of changes costs a bounded share of a core, however long one check takes, with room
// for the window's own share of the work.
constexpr int restPerCheck = 19;

// The processor time of the ended programs this process started, and theirs.
std::chrono::steady_clock::duration childrensProcessorTime() {
    rusage used = {};
    getrusage(RUSAGE_CHILDREN, &used);
    const auto time = [](const timeval& t) {
        return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec);
    };
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(time(used.ru_utime) +
                                                                           time(used.ru_stime));
}
constexpr int quitLookMs = 50;
constexpr int graceMs = 200;

void RomCheck::run() {
    using Clock = std::chrono::steady_clock;
    std::unique_lock lock(watcher_.mutex);
    Clock::time_point rested = Clock::now();
    for (;;) {
        watcher_.wake.wait(lock, [this] { return pending_ || watcher_.stopped; });
        if (watcher_.wake.wait_until(lock, rested, [this] { return watcher_.stopped; }))
            return;
        pending_ = false;
        const QString script = scriptPath_;
        lock.unlock();
        const Clock::time_point began = Clock::now();
        const Clock::duration processorBefore = childrensProcessorTime();
        // The quit does not wait for a check held up by the disk: it is ended.
        emulator_control::ScriptRun check;
        check.start(script, {emulator_control::word::mt32Pruefen});
        while (!check.wait(quitLookMs)) {
            if (const std::lock_guard quitting(watcher_.mutex); watcher_.stopped) {
                check.end(graceMs);
                return;
            }
        }
        const Clock::time_point ended = Clock::now();
        // A check's tools may run side by side: what it cost is the more of its time and the
        // processor time of what it ran (and of any other run that ended meanwhile).
        rested = ended +
                 restPerCheck * std::max(ended - began, childrensProcessorTime() - processorBefore);
        const RomState state = state_.readRomState();
        watcher_.post([shown = shown_, state] { shown(state); });
        lock.lock();
    }
}

} // namespace main_window
