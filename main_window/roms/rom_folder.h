#pragma once

#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace main_window {

// The per-user folder for the MT-32 ROM images; the control script uses the same one.
QString romFolderPath();

// What a shallow listing of the folder found: whether it holds any entry at all (hidden
// ones and subfolders count), or why it could not be listed.
struct RomFolderListing {
    bool listed = false;
    bool hasEntries = false;
    QString errorDescription;
};

RomFolderListing listRomFolder(const QString& path);

// The folder and its subfolders one level down (hidden ones too, links not), where the
// script looks for ROMs; only the folder when it cannot be listed. One pass over the names,
// without a look at each entry where the file system names its kind.
QSet<QString> romFolderAndSubfolders(const QString& folder);

// romFolderAndSubfolders off the GUI thread, for a folder of any size: each listing goes to
// `listed` on the receiver's thread. Requests while one is listed make one more after it.
// Destroying it waits for no listing (one on a hung disk is left to end by itself), and no
// listing reaches `listed` after it.
class SubfolderLook {
public:
    SubfolderLook(QObject* receiver, std::function<void(const QSet<QString>&)> listed);
    ~SubfolderLook();
    SubfolderLook(const SubfolderLook&) = delete;
    SubfolderLook& operator=(const SubfolderLook&) = delete;

    void request(const QString& folder);

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace main_window
