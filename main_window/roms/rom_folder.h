#pragma once

#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

namespace main_window {

// The per-user folder for the MT-32 ROM images; the control script uses the same one.
QString romFolderPath();

// Whether the folder could be listed, or why not; and the folder with its subfolders one
// level down (hidden ones too, links not), where the script looks for ROMs: only the folder
// when it cannot be listed. One pass over the names, without a look at each entry where the
// file system names its kind.
struct RomFolderLook {
    bool listed = false;
    QString errorDescription;
    QSet<QString> folders;
};

RomFolderLook lookAtRomFolder(const QString& folder);

// lookAtRomFolder off the GUI thread, for a folder of any size and on a disk that stands
// still: each look goes to `looked` on the receiver's thread with the number of the last
// request it answers. Requests while one is listed make one more after it. Destroying it waits
// for no listing (one on a hung disk is left to end by itself), and no look reaches `looked`
// after it.
class SubfolderLook {
public:
    SubfolderLook(QObject* receiver, std::function<void(const RomFolderLook&, quint64)> looked);
    ~SubfolderLook();
    SubfolderLook(const SubfolderLook&) = delete;
    SubfolderLook& operator=(const SubfolderLook&) = delete;

    // The request's number: the first is 1, each one after one more.
    quint64 request(const QString& folder);

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace main_window
