#pragma once

#include "main_window/roms/rom_check.h"
#include "main_window/roms/rom_folder.h"

#include <QFileSystemWatcher>
#include <QLabel>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

class QWidget;

namespace main_window {

// The MT-32 indicator: which of its three labels shows, with what tooltip and accessible name,
// after what the control script recognised in the ROM folder; it follows the folder while
// the window is open.
class RomIndicator : public QObject {
    Q_OBJECT

public:
    // `yes`, `partial` and `no` are the layout's labels; they must outlive the indicator.
    RomIndicator(QLabel* yes, QLabel* partial, QLabel* no, const QString& scriptPath,
                 emulator_control::ScriptState state);

    // Shows what the last check found; then, off the GUI thread, lists the folder (a printed
    // line when it cannot be listed), watches it and has the script check again.
    void check(const QString& folder);
    // Has the script recognise the ROMs again; the indicator follows when it is done.
    void recheck();
    // The ROM folder's button: the check, then the folder opened for the player once it could
    // be listed. Presses while the disk holds the listing up open it once.
    void openFolder(QWidget* window);
    // Whether the folder has been looked at for the last check.
    bool folderLooked() const { return checkAsked_ == 0; }

private:
    void show(const RomState& state);
    void folderChanged();
    void watchFolder();
    void looked(const RomFolderLook& look, quint64 answered);
    void watchFolders(const QSet<QString>& listed);
    void watchSlice();

    QLabel* yes_;
    QLabel* partial_;
    QLabel* no_;
    const QString scriptPath_;
    QFileSystemWatcher watcher_;
    QSet<QString> watched_;
    // What the last look asks of the watcher and it has not done yet, a slice an event-loop turn.
    QStringList toRemove_;
    QStringList toAdd_;
    QTimer slice_;
    bool recheckWhenWatched_ = false;
    // The look that answers the last check (none: 0), and whether the folder is then opened.
    quint64 checkAsked_ = 0;
    bool openAsked_ = false;
    QWidget* openFor_ = nullptr;
    // A change of the folder is looked at at once, and those that follow within a moment
    // once together at its end: a storm of changes costs one look a moment.
    QTimer settle_;
    bool changed_ = false;
    SubfolderLook look_{
        this, [this](const RomFolderLook& look, quint64 answered) { looked(look, answered); }};
    // Last member: destroyed first, so its thread is joined while everything else lives.
    emulator_control::ScriptState state_;
    RomCheck romCheck_;
};

} // namespace main_window
