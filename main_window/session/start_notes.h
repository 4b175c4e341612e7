#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace main_window {

// A note the control script leaves for the window to say before a start (the data folder's
// start.notes, written by resources/script/lib/start_notes.sh): a box that came after the start
// would open behind the game's window. The script decides and words each one, in the player's
// language.
struct StartNote {
    // The sound setting a start plays by that gives this note.
    QString soundKey;
    // What the start's run is told, so that it does not say the note again: NAME=value.
    QString told;
    QString text;
    // What the player can do; may be empty.
    QString todo;
};

// Every note the script left in `dataFolder`. Reads the disk: never on the GUI thread.
QList<StartNote> readStartNotes(const QString& dataFolder);
// The notes of the file's text; none when it is not what the script writes: lines of five
// fields, each ended by a line break.
QList<StartNote> startNotesOf(const QByteArray& text);

// Before a start: says each note for the sound setting played by, modally on `window`, and
// gives what the start's run is told beyond the launcher's environment.
class StartNotes {
public:
    explicit StartNotes(QWidget* window) : window_(window) {}

    QStringList tell(const QList<StartNote>& notes, const QString& soundKey) const;

private:
    QString availableScreen() const;

    QWidget* window_;
};

} // namespace main_window
