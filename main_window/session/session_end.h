#pragma once

#include "emulator_control/script_state.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <mutex>

namespace main_window {

// What the window says when a game ends: nothing on a normal end or after a stop (the
// player's or anyone's), a box that names the log on a crash or an error status. The probe it
// hands out runs on the watcher's thread and reads the note there; sessionEnded() runs on the
// window's.
class SessionEndNotice {
public:
    SessionEndNotice(QWidget* window, QString dataFolder);

    // For a new session: the watcher's probe, around the one that lists the emulator. The
    // session lasts while the emulator is listed and, for a few probes more, while the note
    // still says it runs (its owner writes the end right after it).
    std::function<bool()> probe(std::function<bool()> emulatorListed);
    // The player asked for a stop in this session.
    void stopAsked();
    // The session is over (after the last probe): tells a crash or an error status.
    void sessionEnded();

    // The texts, for a given end and log.
    static QString message(const emulator_control::SessionEnd& end, const QString& logFile);

private:
    struct Watch {
        std::mutex mutex;
        emulator_control::SessionEnd end;
        int runningProbes = 0;
    };

    QWidget* window_;
    QString dataFolder_;
    std::shared_ptr<Watch> watch_;
    bool stopAsked_ = false;
};

} // namespace main_window
