#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

#include <sys/types.h>

namespace emulator_control {

// Every file the control script leaves in the data folder for the launcher is read here, by
// the script's own rules, through platform::readSmallFile: never through a link the script
// would not take, never a FIFO or another user's file, never on the GUI thread.

// The emulator that the script's "initial" found (file "emulator": dosbox-x, dosbox for the
// classic fallback, or none), so that the window names the one the game will start in.
enum class FoundEmulator { DosboxX, ClassicDosbox, None, Unknown };

// What the script's "mt32_pruefen" recognised in the ROM folder (file "mt32.state").
struct RomState {
    enum class Kind { Complete, Incomplete, Missing, Unknown };
    Kind kind = Kind::Unknown;
    // The model and control ROM version ("CM-32L 1.02") of a complete pair, or the reason
    // the script gives for no pair.
    QString detail;
};

// The files' texts as the script reads or writes them. The note is one of the three words and
// its line end, nothing else; the state one line, its kind, a tab and a detail; the pid file's
// first line (16 characters at most) a number of at most ten digits without a leading zero.
// bash's read skips NUL bytes, so they are skipped here too. Unknown, or 0, for anything else.
FoundEmulator emulatorOfNote(const QByteArray& text);
RomState romStateOf(const QByteArray& text);
qint64 pidOfRecord(const QByteArray& text);

// The emulator's process as the pid file in `dataFolder` records it, or 0.
pid_t readRecordedPid(const QString& dataFolder);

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
// The note in `dataFolder`.
SessionEnd readSessionEnd(const QString& dataFolder);

// A note the script leaves for the window to say before a start (file "start.notes", written
// by resources/script/lib/start_notes.sh): a box that came after the start would open behind
// the game's window. The script decides and words each one, in the player's language.
struct StartNote {
    // The sound setting a start plays by that gives this note.
    QString soundKey;
    // What the start's run is told, so that it does not say the note again: NAME=value.
    QString told;
    QString text;
    // What the player can do; may be empty.
    QString todo;
};

// The notes of the file's text; none when it is not what the script writes: lines of five
// fields, each ended by a line break.
QList<StartNote> startNotesOf(const QByteArray& text);
// Every note the script left in `dataFolder`.
QList<StartNote> readStartNotes(const QString& dataFolder);

// The note and the ROM state, read off the GUI thread and kept for it: the GUI thread asks
// what was read last and touches no file. A handle: copies share what was read, so a job
// may outlive the window that made it. Safe from any thread.
class ScriptState {
public:
    explicit ScriptState(QString dataFolder);

    // Read the files now and keep what they say; for a thread that may wait on the disk.
    FoundEmulator readEmulatorNote() const;
    RomState readRomState() const;
    void refresh() const;

    // What was read last; Unknown before the first read.
    FoundEmulator emulatorNote() const;
    RomState romState() const;

private:
    struct Kept;
    std::shared_ptr<Kept> kept_;
};

} // namespace emulator_control
