#include "main_window/roms/rom_indicator.h"

#include "main_window/messages/not_opened.h"
#include "main_window/messages/printed_line.h"
#include "main_window/roms/rom_folder.h"
#include "platform/desktop_open.h"

#include <QElapsedTimer>

#include <algorithm>

namespace main_window {

RomIndicator::RomIndicator(QLabel* yes, QLabel* partial, QLabel* no, const QString& scriptPath,
                           emulator_control::ScriptState state)
    : yes_(yes), partial_(partial), no_(no), scriptPath_(scriptPath), state_(state),
      romCheck_(this, state_, [this](const RomState& state) { show(state); }) {
    constexpr int settleMs = 1000;
    settle_.setSingleShot(true);
    settle_.setInterval(settleMs);
    connect(&settle_, &QTimer::timeout, this, [this] {
        if (!changed_)
            return;
        changed_ = false;
        folderChanged();
    });
    slice_.setSingleShot(true);
    slice_.setInterval(0);
    connect(&slice_, &QTimer::timeout, this, &RomIndicator::watchSlice);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] {
        if (settle_.isActive()) {
            changed_ = true;
            return;
        }
        folderChanged();
    });
}

void RomIndicator::folderChanged() {
    watchFolder();
    recheck();
    settle_.start();
}

void RomIndicator::check(const QString& folder) {
    // What the last check found stands until this one is done.
    show(state_.romState());
    checkAsked_ = look_.request(folder);
}

void RomIndicator::recheck() {
    if (!scriptPath_.isEmpty())
        romCheck_.request(scriptPath_);
}

void RomIndicator::openFolder(QWidget* window) {
    openAsked_ = true;
    openFor_ = window;
    check(romFolderPath());
}

// The folder and its subfolders one level down, where the script looks for ROMs; listed off
// the GUI thread, which takes a moment in a folder of thousands.
void RomIndicator::watchFolder() {
    look_.request(romFolderPath());
}

void RomIndicator::looked(const RomFolderLook& look, quint64 answered) {
    const bool checked = checkAsked_ != 0 && answered >= checkAsked_;
    if (checked) {
        checkAsked_ = 0;
        if (!look.listed)
            printLine("Fehler beim Überprüfen des Ordners: " + look.errorDescription);
        // The check follows the watch, so that it sees what changed before a watch was there.
        recheckWhenWatched_ = true;
    }
    watchFolders(look.folders);
    if (!checked || !openAsked_)
        return;
    openAsked_ = false;
    if (!look.listed)
        return;
    QWidget* window = openFor_;
    const QString folder = romFolderPath();
    platform::openWithDesktop(folder, window, [window, folder] {
        tellNotOpened(window, tr("Der ROM-Ordner „%1“ ließ sich nicht öffnen.").arg(folder),
                      tr("Installieren Sie einen Dateimanager, zum Beispiel Nautilus oder "
                         "Dolphin, oder legen Sie die ROM-Dateien von Hand in diesen Ordner."));
    });
}

// Linear in the number of subfolders, and only what changed is handed to the watcher; what a
// newer look finds replaces what an older one left to do. A subfolder that came before its
// watch may have changed unseen: the check looks again once it is watched.
void RomIndicator::watchFolders(const QSet<QString>& listed) {
    toRemove_.clear();
    for (const QString& path : std::as_const(watched_)) {
        if (!listed.contains(path))
            toRemove_.append(path);
    }
    toAdd_.clear();
    for (const QString& path : listed) {
        if (!watched_.contains(path))
            toAdd_.append(path);
    }
    if (!toAdd_.isEmpty() && !watched_.isEmpty())
        recheckWhenWatched_ = true;
    watchSlice();
}

// The watcher looks each path up in a list of all it has, so a path costs more the more are
// watched: a slice ends after a few milliseconds, not after so many paths, and the event loop
// gets its turn before the next.
void RomIndicator::watchSlice() {
    constexpr qint64 sliceNs = 4'000'000;
    constexpr qsizetype step = 16;
    QElapsedTimer spent;
    spent.start();
    while (!toRemove_.isEmpty() && spent.nsecsElapsed() < sliceNs) {
        const QStringList some = toRemove_.sliced(std::max<qsizetype>(0, toRemove_.size() - step));
        toRemove_.resize(toRemove_.size() - some.size());
        // One the watcher no longer had (its folder went) is not watched either.
        watcher_.removePaths(some);
        for (const QString& path : some)
            watched_.remove(path);
    }
    while (!toAdd_.isEmpty() && spent.nsecsElapsed() < sliceNs) {
        const QStringList some = toAdd_.sliced(std::max<qsizetype>(0, toAdd_.size() - step));
        toAdd_.resize(toAdd_.size() - some.size());
        // One that could not be watched is tried again at the next look.
        const QStringList failed = watcher_.addPaths(some);
        for (const QString& path : some) {
            if (!failed.contains(path))
                watched_.insert(path);
        }
    }
    if (!toRemove_.isEmpty() || !toAdd_.isEmpty()) {
        slice_.start();
        return;
    }
    if (recheckWhenWatched_) {
        recheckWhenWatched_ = false;
        recheck();
    }
}

void RomIndicator::show(const RomState& state) {
    using Kind = RomState::Kind;
    // Nothing known yet: the indicator shown stays.
    QLabel* shown = !yes_->isHidden() ? yes_ : !partial_->isHidden() ? partial_ : no_;
    if (state.kind == Kind::Complete)
        shown = yes_;
    else if (state.kind == Kind::Incomplete)
        shown = partial_;
    else if (state.kind == Kind::Missing)
        shown = no_;
    switch (state.kind) {
    case Kind::Complete:
        yes_->setToolTip(tr("Vollständiges ROM-Paar erkannt: %1").arg(state.detail));
        yes_->setAccessibleName(tr("MT-32-ROMs: vorhanden (%1)").arg(state.detail));
        break;
    case Kind::Incomplete:
        partial_->setToolTip(state.detail);
        partial_->setAccessibleName(tr("MT-32-ROMs: unvollständig"));
        partial_->setAccessibleDescription(state.detail);
        break;
    case Kind::Unknown:
        break;
    case Kind::Missing:
        no_->setToolTip(state.detail);
        no_->setAccessibleName(tr("MT-32-ROMs: fehlen"));
        break;
    }
    for (QLabel* indicator : {yes_, partial_, no_})
        indicator->setHidden(indicator != shown);
}

} // namespace main_window
