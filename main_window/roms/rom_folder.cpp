/*
 * Finds the ROM folder, lists its direct subfolders and can do that listing on a thread of its
 * own. A request records the wanted folder in a state shared with the thread, which lists it
 * through lookAtRomFolder and queues the look to the receiver. The shared mutex guards the state's
 * fields; it is released while the disk is read.
 */
#include "main_window/roms/rom_folder.h"

#include "platform/system_info.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace main_window {

namespace {

// Turns an errno value into a sentence for the player that names only the folder's last part: for
// /a/mt32 it says „mt32“.
QString describe(int error, const QString& path) {
    const QString name = QFileInfo(path).fileName();
    switch (error) {
    case ENOENT:
        return QStringLiteral("Der Ordner „%1“ existiert nicht.").arg(name);
    case ENOTDIR:
        return QStringLiteral("„%1“ ist kein Ordner.").arg(name);
    case EACCES:
    case EPERM:
        return QStringLiteral("Keine Berechtigung, den Ordner „%1“ zu lesen.").arg(name);
    default:
        return QStringLiteral("Der Ordner „%1“ kann nicht gelesen werden (%2).")
            .arg(name, QString::fromLocal8Bit(std::strerror(error)));
    }
}

} // namespace

QString romFolderPath() {
    return platform::applicationDataFolder() + QStringLiteral("/mt32");
}

RomFolderLook lookAtRomFolder(const QString& folder) {
    // The folder itself is in the set from the start, so a failed look still holds it.
    RomFolderLook found{false, {}, {folder}};
    DIR* dir = opendir(QFile::encodeName(folder).constData());
    if (!dir) {
        found.errorDescription = describe(errno, folder);
        return found;
    }
    found.listed = true;
    const QString prefix = folder + QLatin1Char('/');
    while (const dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        // Only . and .. are passed over: a folder named .alt stays in the set.
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        bool folderEntry = entry->d_type == DT_DIR;
        // Some file systems leave the kind open; then the entry itself is examined, without
        // following a link, so a link to a folder counts as none on either path.
        if (entry->d_type == DT_UNKNOWN) {
            struct stat info = {};
            folderEntry =
                fstatat(dirfd(dir), name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
        }
        if (folderEntry)
            found.folders.insert(prefix + QFile::decodeName(name));
    }
    closedir(dir);
    return found;
}

struct SubfolderLook::State {
    std::mutex mutex;
    QObject* receiver = nullptr;
    std::function<void(const RomFolderLook&, quint64)> looked;
    QString folder;
    quint64 asked = 0;
    bool pending = false;
    bool running = false;
    bool quit = false;
};

SubfolderLook::SubfolderLook(QObject* receiver,
                             std::function<void(const RomFolderLook&, quint64)> looked)
    : state_(std::make_shared<State>()) {
    state_->receiver = receiver;
    state_->looked = std::move(looked);
}

SubfolderLook::~SubfolderLook() {
    {
        const std::lock_guard lock(state_->mutex);
        state_->quit = true;
        state_->receiver = nullptr;
    }
}

quint64 SubfolderLook::request(const QString& folder) {
    const std::lock_guard lock(state_->mutex);
    state_->folder = folder;
    state_->pending = true;
    const quint64 number = ++state_->asked;
    // With a thread at work, the new folder just replaces the waiting one: requests 2 and 3 made
    // while 1 is listed give a single look numbered 3.
    if (state_->running)
        return number;
    state_->running = true;
    // The thread holds the state, so it may outlive this object.
    std::thread([state = state_] {
        std::unique_lock lock(state->mutex);
        while (state->pending && !state->quit) {
            state->pending = false;
            const QString folder = state->folder;
            const quint64 answered = state->asked;
            lock.unlock();
            RomFolderLook found = lookAtRomFolder(folder);
            lock.lock();
            // Posted under the lock, so never after the destructor; a receiver destroyed
            // later takes the queued call with it.
            if (!state->quit)
                QMetaObject::invokeMethod(
                    state->receiver,
                    [looked = state->looked, found = std::move(found), answered] {
                        looked(found, answered);
                    },
                    Qt::QueuedConnection);
        }
        // Set under the same lock that saw nothing pending: a later request starts a new thread,
        // and none is lost in between.
        state->running = false;
    }).detach();
    return number;
}

} // namespace main_window
