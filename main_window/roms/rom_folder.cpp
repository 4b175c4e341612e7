#include "main_window/roms/rom_folder.h"

#include "platform/system_info.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace main_window {

namespace {

QString describe(const std::error_code& error, const QString& path) {
    const QString name = QFileInfo(path).fileName();
    switch (error.value()) {
    case ENOENT:
        return QStringLiteral("Der Ordner „%1“ existiert nicht.").arg(name);
    case ENOTDIR:
        return QStringLiteral("„%1“ ist kein Ordner.").arg(name);
    case EACCES:
    case EPERM:
        return QStringLiteral("Keine Berechtigung, den Ordner „%1“ zu lesen.").arg(name);
    default:
        return QStringLiteral("Der Ordner „%1“ kann nicht gelesen werden (%2).")
            .arg(name, QString::fromLocal8Bit(std::strerror(error.value())));
    }
}

} // namespace

QString romFolderPath() {
    return platform::applicationDataFolder() + QStringLiteral("/mt32");
}

RomFolderListing listRomFolder(const QString& path) {
    std::error_code error;
    const std::filesystem::directory_iterator entries(path.toStdString(), error);
    if (error)
        return {false, false, describe(error, path)};
    return {true, entries != std::filesystem::directory_iterator(), {}};
}

QSet<QString> romFolderAndSubfolders(const QString& folder) {
    QSet<QString> found{folder};
    DIR* dir = opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return found;
    const QString prefix = folder + QLatin1Char('/');
    while (const dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        bool folderEntry = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat info = {};
            folderEntry =
                fstatat(dirfd(dir), name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
        }
        if (folderEntry)
            found.insert(prefix + QFile::decodeName(name));
    }
    closedir(dir);
    return found;
}

struct SubfolderLook::State {
    std::mutex mutex;
    QObject* receiver = nullptr;
    std::function<void(const QSet<QString>&)> listed;
    QString folder;
    bool pending = false;
    bool running = false;
    bool quit = false;
};

SubfolderLook::SubfolderLook(QObject* receiver, std::function<void(const QSet<QString>&)> listed)
    : state_(std::make_shared<State>()) {
    state_->receiver = receiver;
    state_->listed = std::move(listed);
}

SubfolderLook::~SubfolderLook() {
    {
        const std::lock_guard lock(state_->mutex);
        state_->quit = true;
        state_->receiver = nullptr;
    }
}

void SubfolderLook::request(const QString& folder) {
    const std::lock_guard lock(state_->mutex);
    state_->folder = folder;
    state_->pending = true;
    if (state_->running)
        return;
    state_->running = true;
    // The thread holds the state, so it may outlive this object.
    std::thread([state = state_] {
        std::unique_lock lock(state->mutex);
        while (state->pending && !state->quit) {
            state->pending = false;
            const QString folder = state->folder;
            lock.unlock();
            QSet<QString> found = romFolderAndSubfolders(folder);
            lock.lock();
            // Posted under the lock, so never after the destructor; a receiver destroyed
            // later takes the queued call with it.
            if (!state->quit)
                QMetaObject::invokeMethod(
                    state->receiver,
                    [listed = state->listed, found = std::move(found)] { listed(found); },
                    Qt::QueuedConnection);
        }
        state->running = false;
    }).detach();
}

} // namespace main_window
