#pragma once

#include "emulator_control/script_state.h"
#include "main_window/session/background_watcher.h"

#include <QObject>
#include <QString>

#include <functional>

namespace main_window {

// What the control script recognised in the ROM folder, as its word "mt32_pruefen" leaves it;
// the script holds the one table and the one set of rules.
using emulator_control::RomState;

// Runs the script's check off the GUI thread, reads what it found into `state` and hands each
// result to `shown` on the receiver's thread. Requests while a check runs make one more check after
// it, so the result shown is never older than the last request; that one waits until the checks
// have had a twentieth of the time since the first. Destroying it ends a check still running (one
// held up by the disk too) and joins the thread; no result reaches a receiver that is gone (the
// receiver must outlive it).
class RomCheck {
public:
    RomCheck(QObject* receiver, emulator_control::ScriptState state,
             std::function<void(const RomState&)> shown);

    void request(const QString& scriptPath);

private:
    void run();

    const emulator_control::ScriptState state_;
    std::function<void(const RomState&)> shown_;
    QString scriptPath_;
    bool pending_ = false;
    // Last: destroyed first, so its thread is joined while the rest lives.
    BackgroundWatcher watcher_;
};

} // namespace main_window
