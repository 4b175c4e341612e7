#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <mutex>

namespace main_window {

// How a game ended, as the control script's owner of the emulator notes it in the data folder
// (dosbox-x.end: "running PID", then "ended PID STATUS", or "stopped PID STATUS" after a stop).
struct SessionEnd {
    enum class Kind {
        Unknown, // no note, or one that says nothing usable
        Running, // the owner has not noted the end yet
        Normal,  // status 0
        Stopped, // a stop was asked for
        Crashed, // ended by a signal (status 129 to 192): `detail` is the signal's number
        Failed,  // any other status: `detail` is the status
    };
    Kind kind = Kind::Unknown;
    int detail = 0;

    bool operator==(const SessionEnd&) const = default;
};

// The note's text as the script writes it; anything else is Unknown.
SessionEnd parseSessionEnd(const QByteArray& note);
// Reads the note in `dataFolder`, only a small plain file of the user's own. Blocks on the
// disk: never on the window's thread.
SessionEnd readSessionEnd(const QString& dataFolder);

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
    static QString message(const SessionEnd& end, const QString& logFile);

private:
    struct Watch {
        std::mutex mutex;
        SessionEnd end;
        int runningProbes = 0;
    };

    QWidget* window_;
    QString dataFolder_;
    std::shared_ptr<Watch> watch_;
    bool stopAsked_ = false;
};

} // namespace main_window
