#include "main_window/roms/rom_check.h"

#include "emulator_control/command_words.h"
#include "emulator_control/script_runner.h"

#include <chrono>

namespace main_window {

RomCheck::RomCheck(QObject* receiver, emulator_control::ScriptState state,
                   std::function<void(const RomState&)> shown)
    : BackgroundWatcher(receiver), state_(std::move(state)), shown_(std::move(shown)) {}

RomCheck::~RomCheck() {
    stop();
    join();
}

void RomCheck::request(const QString& scriptPath) {
    {
        std::lock_guard lock(mutex_);
        scriptPath_ = scriptPath;
        pending_ = true;
        if (!launched())
            launch([this] { run(); });
    }
    wake_.notify_all();
}

// A check waits after the one before until the checks have had a tenth of the time: a storm
// of changes costs a bounded share of a core, however long one check takes.
constexpr int restPerCheck = 9;

void RomCheck::run() {
    using Clock = std::chrono::steady_clock;
    std::unique_lock lock(mutex_);
    Clock::time_point rested = Clock::now();
    for (;;) {
        wake_.wait(lock, [this] { return pending_ || stopped_; });
        if (wake_.wait_until(lock, rested, [this] { return stopped_; }))
            return;
        pending_ = false;
        const QString script = scriptPath_;
        lock.unlock();
        const Clock::time_point began = Clock::now();
        emulator_control::syncShellExec(script, {emulator_control::word::mt32Pruefen});
        const Clock::time_point ended = Clock::now();
        rested = ended + restPerCheck * (ended - began);
        const RomState state = state_.readRomState();
        post([shown = shown_, state] { shown(state); });
        lock.lock();
    }
}

} // namespace main_window
