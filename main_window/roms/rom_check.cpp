#include "main_window/roms/rom_check.h"

#include "emulator_control/command_words.h"
#include "emulator_control/script_runner.h"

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

// A check waits after the one before until the checks have had a tenth of the time: a storm
// of changes costs a bounded share of a core, however long one check takes.
constexpr int restPerCheck = 9;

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
        emulator_control::syncShellExec(script, {emulator_control::word::mt32Pruefen});
        const Clock::time_point ended = Clock::now();
        rested = ended + restPerCheck * (ended - began);
        const RomState state = state_.readRomState();
        watcher_.post([shown = shown_, state] { shown(state); });
        lock.lock();
    }
}

} // namespace main_window
