#include "main_window/roms/rom_indicator.h"

#include "main_window/messages/not_opened.h"
#include "main_window/messages/printed_line.h"
#include "main_window/roms/rom_folder.h"
#include "platform/desktop_open.h"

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

bool RomIndicator::check(const QString& folder) {
    const RomFolderListing listing = listRomFolder(folder);
    if (!listing.listed)
        printLine("Fehler beim Überprüfen des Ordners: " + listing.errorDescription);
    // What the last check found stands until this one is done.
    show(state_.romState());
    watchFolder();
    recheck();
    return listing.listed;
}

void RomIndicator::recheck() {
    if (!scriptPath_.isEmpty())
        romCheck_.request(scriptPath_);
}

void RomIndicator::openFolder(QWidget* window) {
    const QString folder = romFolderPath();
    if (!check(folder))
        return;
    platform::openWithDesktop(folder, window, [window, folder] {
        tellNotOpened(window, tr("Der ROM-Ordner „%1“ ließ sich nicht öffnen.").arg(folder),
                      tr("Installieren Sie einen Dateimanager, zum Beispiel Nautilus oder "
                         "Dolphin, oder legen Sie die ROM-Dateien von Hand in diesen Ordner."));
    });
}

// The folder and its subfolders one level down, where the script looks for ROMs; listed off
// the GUI thread, which takes a moment in a folder of thousands.
void RomIndicator::watchFolder() {
    look_.request(romFolderPath());
}

// Linear in the number of subfolders, and only what changed is handed to the watcher. A
// subfolder that came before its watch may have changed unseen: the check looks again.
void RomIndicator::watchFolders(const QSet<QString>& listed) {
    QSet<QString> wanted = listed;
    QStringList gone;
    for (const QString& path : std::as_const(watched_)) {
        if (!wanted.contains(path))
            gone.append(path);
    }
    QStringList added;
    for (const QString& path : std::as_const(wanted)) {
        if (!watched_.contains(path))
            added.append(path);
    }
    if (!gone.isEmpty())
        watcher_.removePaths(gone);
    // One that could not be watched is tried again at the next look.
    if (!added.isEmpty()) {
        for (const QString& failed : watcher_.addPaths(added))
            wanted.remove(failed);
        if (!watched_.isEmpty())
            recheck();
    }
    watched_ = std::move(wanted);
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
