#pragma once

#include <QSet>
#include <QString>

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

} // namespace main_window
