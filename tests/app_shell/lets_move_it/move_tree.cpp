/*
 * Builds the bundle trees, records what the mover asks for and describes a tree as a map that can
 * be compared. A test takes a listing before the move, derives the expected one with moved() or
 * copied(), and compares it with a listing taken afterwards. TreeEnvironment replaces the alert,
 * the relaunch and the exit, and passes removals on to the real environment except for one chosen
 * path.
 */
#include "tests/app_shell/lets_move_it/move_tree.h"

#include "tests/support/files.h"

#include <QFile>

#include <filesystem>

namespace fs = std::filesystem;

namespace lets_move_it_test {

lets_move_it::Answer TreeEnvironment::askToMove() {
    events << QStringLiteral("alert");
    return answer;
}

bool TreeEnvironment::removeItem(const QString& path) {
    // Compared as text, so unremovable must be spelled exactly as the mover passes the path.
    if (path == unremovable)
        return false;
    return SystemEnvironment::removeItem(path);
}

void TreeEnvironment::relaunch(const QString& path) {
    events << QStringLiteral("relaunch ") + path;
}

// Returns to the caller, unlike a real exit, so anything the mover did afterwards would show in
// the events or the tree.
void TreeEnvironment::exitProcess() {
    events << QStringLiteral("exit");
}

void writeScript(const QString& path, const QByteArray& body) {
    test_support::writeFile(path, "#!/bin/sh\n" + body);
    // Adds the execute bits to the mode the file already has, so its read and write bits stay.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner |
                                    QFileDevice::ExeGroup | QFileDevice::ExeOther);
}

// The marker goes into the regular files, so a listing tells which bundle a file came from. The
// path must not hold a bundle yet, since creating an existing link throws.
void makeBundle(const QString& path, const QByteArray& marker) {
    test_support::writeFile(path + "/Contents/Info.plist", "<plist>" + marker + "</plist>\n");
    writeScript(path + "/Contents/MacOS/Der Lastor", "echo " + marker + "\n");
    test_support::writeFile(path + "/Contents/Resources/script/script.command", marker);
    const QString framework = path + "/Contents/Frameworks/QtCore.framework";
    test_support::writeFile(framework + "/Versions/A/QtCore", marker);
    // Relative targets keep the links valid after a move: QtCore leads to Versions/Current/QtCore
    // and from there to Versions/A/QtCore.
    fs::create_directory_symlink("A", QFile::encodeName(framework + "/Versions/Current").data());
    fs::create_symlink("Versions/Current/QtCore", QFile::encodeName(framework + "/QtCore").data());
}

Listing listing(const QString& root) {
    Listing items;
    const fs::path base(QFile::encodeName(root).toStdString());
    for (auto it = fs::recursive_directory_iterator(base); it != fs::recursive_directory_iterator();
         ++it) {
        const fs::path relative = it->path().lexically_relative(base);
        const QString name = QString::fromStdString(relative.string());
        // Left out at the top level only; the same names deeper down are listed. Without
        // disable_recursion_pending the folder itself would be skipped but its contents still
        // visited.
        if (it.depth() == 0 && (name == ".cache" || name == ".runtime")) {
            it.disable_recursion_pending();
            continue;
        }
        // Looks at the link itself, not its target, so a copy that turned links into files or
        // folders gives a different listing.
        const fs::file_status status = it->symlink_status();
        const QString mode = QString::number(static_cast<unsigned>(status.permissions()), 8);
        if (fs::is_symlink(status))
            items[name] = "link " + QString::fromStdString(fs::read_symlink(it->path()).string());
        else if (fs::is_directory(status))
            items[name] = "dir " + mode;
        else
            items[name] = "file " + mode + " " +
                          QString::fromUtf8(test_support::readFile(
                              QFile::decodeName(QByteArray::fromStdString(it->path().string()))));
    }
    return items;
}

namespace {
// The added slash keeps siblings apart: "Applications/X.app2" starts with "Applications/X.app" but
// is not within it.
bool within(const QString& path, const QString& folder) {
    return path == folder || path.startsWith(folder + '/');
}
} // namespace

// Entries under from get the new prefix, so "home/Downloads/X.app/Contents" becomes
// "Applications/X.app/Contents". Entries that were under to are dropped, as a replacement must
// leave nothing of the old copy behind.
Listing moved(const Listing& before, const QString& from, const QString& to) {
    Listing after;
    for (const auto& [path, item] : before) {
        if (within(path, from))
            after[to + path.mid(from.size())] = item;
        else if (!within(path, to))
            after[path] = item;
    }
    return after;
}

// The state after copying but before the original is removed: the result of moved() with the
// entries under from put back.
Listing copied(const Listing& before, const QString& from, const QString& to) {
    Listing after = moved(before, from, to);
    for (const auto& [path, item] : before)
        if (within(path, from))
            after[path] = item;
    return after;
}

// Changes PATH for the whole process and the commands it starts. The folder added last is searched
// first.
void prependToPath(const QString& folder) {
    qputenv("PATH", QFile::encodeName(folder) + ':' + qgetenv("PATH"));
}

} // namespace lets_move_it_test
