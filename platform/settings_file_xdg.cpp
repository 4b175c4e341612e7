#include "platform/settings_file.h"

#include "platform/system_info.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdint>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform {

namespace {

QString iniPath() {
    return xdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config")) +
           QStringLiteral("/DerLastor/DerLastor.ini");
}

bool isSomethingElse(const QString& path) {
    struct stat info = {};
    return stat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISREG(info.st_mode);
}

// What a value reads as once written and read back: the INI format keeps no Booleans.
QVariant asReadBack(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return value;
}

// Qt takes a settings file for unchanged while its size and its time to the millisecond are;
// two writes within one tick of the file clock (a fast disk, a memory disk, the two seconds
// of FAT) look alike to it, and it would go on reading the first. Such a file is dated the
// smallest step past the old one that its file system keeps.
void markChanged(const QByteArray& path, const struct stat& old) {
    const auto sameToQt = [&old](const struct stat& now) {
        return now.st_size == old.st_size && now.st_mtim.tv_sec == old.st_mtim.tv_sec &&
               now.st_mtim.tv_nsec / 1000000 == old.st_mtim.tv_nsec / 1000000;
    };
    for (const long stepMs : {1L, 1000L, 2000L}) {
        struct stat now = {};
        if (stat(path.constData(), &now) != 0 || !sameToQt(now))
            return;
        // The access time given too: a FUSE FAT mount takes an omitted one as "change nothing".
        timespec times[2] = {now.st_atim, old.st_mtim};
        times[1].tv_nsec = (old.st_mtim.tv_nsec / 1000000 + stepMs) * 1000000;
        times[1].tv_sec += times[1].tv_nsec / 1000000000;
        times[1].tv_nsec %= 1000000000;
        if (utimensat(AT_FDCWD, path.constData(), times, 0) != 0)
            return;
    }
}

// Some file systems (FUSE ones, some network shares) keep no fsync of their own: the write
// is then as safe as they make it, and no reason to give up.
int flushed(int fd) {
    if (fsync(fd) == 0 || errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)
        return 0;
    return errno;
}

// A link (a dotfiles set-up) stays a link: what is replaced is the file it leads to, in that
// file's own folder, so the replacement is atomic there. A link that leads nowhere gets its
// file made where it points.
QByteArray fileBehindLinks(QByteArray path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info = {};
        if (lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        QByteArray target(qsizetype(info.st_size > 0 ? info.st_size : PATH_MAX) + 1, '\0');
        const ssize_t n = readlink(path.constData(), target.data(), size_t(target.size()));
        if (n <= 0 || n >= target.size())
            return path;
        target.truncate(n);
        path = target.startsWith('/') ? target : path.left(path.lastIndexOf('/') + 1) + target;
    }
    return path;
}

// Every missing folder up to `folder` is made for this user alone, whatever the umask.
int madeFolder(const QByteArray& folder) {
    struct stat info = {};
    if (stat(folder.constData(), &info) == 0)
        return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    const qsizetype slash = folder.lastIndexOf('/');
    if (slash > 0)
        if (const int error = madeFolder(folder.left(slash)))
            return error;
    if (mkdir(folder.constData(), S_IRWXU) != 0)
        return errno == EEXIST ? 0 : errno;
    chmod(folder.constData(), S_IRWXU);
    return 0;
}

// Why a draft came out short when the system said nothing: most likely a full disk.
int whyIncomplete(const QByteArray& folder) {
    struct statvfs disk = {};
    if (statvfs(folder.constData(), &disk) == 0 &&
        std::uint64_t(disk.f_bavail) * disk.f_frsize < 64 * 1024)
        return ENOSPC;
    return EIO;
}

// Qt writes through a save file, and on a nearly full disk it can put an empty or a cut one
// in place and report no error. So Qt writes a draft beside the file; the draft is read back
// under a name of its own (Qt reads a file it has just written from its memory, not from the
// disk) and must hold every value, is flushed, and only then takes the file's place. Anything
// short of that leaves the old file as it was. Needs no hard link, no folder fsync and no
// fine file clock, which FAT, exFAT and some shares lack.
int checkedSave(const QSettings& current, const QVariantMap& values) {
    QVariantMap expected;
    for (const QString& key : current.allKeys())
        expected.insert(key, current.value(key));
    bool changed = false;
    for (auto it = values.begin(); it != values.end(); ++it) {
        // A value that is there already leaves the file alone: the control script takes a
        // settings file newer than its last "initial" for a change.
        if (!expected.contains(it.key()) || expected.value(it.key()) != asReadBack(it.value())) {
            expected.insert(it.key(), it.value());
            changed = true;
        }
    }
    if (!changed)
        return 0;

    const QByteArray target = fileBehindLinks(QFile::encodeName(iniPath()));
    const QByteArray folder = target.left(target.lastIndexOf('/'));
    if (const int error = madeFolder(folder))
        return error;
    if (access(target.constData(), F_OK) == 0 && access(target.constData(), W_OK) != 0)
        return errno;
    QByteArray draft = folder + "/.DerLastor.ini-XXXXXX";
    const int draftFd = mkstemp(draft.data());
    if (draftFd < 0)
        return errno;
    ::close(draftFd);
    int error = 0;
    {
        QSettings writer(QFile::decodeName(draft), QSettings::IniFormat);
        for (auto it = expected.begin(); it != expected.end(); ++it)
            writer.setValue(it.key(), it.value());
        errno = 0;
        writer.sync();
        if (writer.status() != QSettings::NoError)
            error = errno == ENOSPC || errno == EDQUOT || errno == EIO || errno == EROFS ||
                            errno == EACCES || errno == EFBIG
                        ? errno
                        : whyIncomplete(folder);
    }
    const QByteArray check = draft + "-check";
    if (!error && rename(draft.constData(), check.constData()) != 0)
        error = errno;
    if (error) {
        unlink(draft.constData());
        return error;
    }
    {
        const QSettings reader(QFile::decodeName(check), QSettings::IniFormat);
        bool whole =
            reader.status() == QSettings::NoError && reader.allKeys().size() == expected.size();
        for (auto it = expected.begin(); whole && it != expected.end(); ++it)
            whole = reader.value(it.key()) == asReadBack(it.value());
        if (!whole)
            error = whyIncomplete(folder);
    }
    if (!error) {
        const int fd = ::open(check.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        error = fd < 0 ? errno : flushed(fd);
        if (fd >= 0)
            ::close(fd);
    }
    struct stat replaced = {};
    const bool hadFile = stat(target.constData(), &replaced) == 0;
    if (!error && rename(check.constData(), target.constData()) != 0)
        error = errno;
    if (error) {
        unlink(check.constData());
        return error;
    }
    if (hadFile)
        markChanged(target, replaced);
    if (const int fd = ::open(folder.constData(), O_RDONLY | O_CLOEXEC | O_DIRECTORY); fd >= 0) {
        flushed(fd);
        ::close(fd);
    }
    return 0;
}
} // namespace

std::unique_ptr<QSettings> openSettings() {
    return std::make_unique<QSettings>(iniPath(), QSettings::IniFormat);
}

// Reading a FIFO waits for a writer, reading a device may never end, and a write would put a
// regular file in its place: only a regular file (or nothing yet) is the settings file. The
// same holds for the lock file Qt reads before every write.
std::optional<QString> settingsUnusableBecause() {
    const QString path = iniPath();
    if (isSomethingElse(path))
        return QStringLiteral("An der Stelle der Einstellungsdatei „%1“ steht keine "
                              "gewöhnliche Datei.")
            .arg(QDir::toNativeSeparators(path));
    if (isSomethingElse(path + QStringLiteral(".lock")))
        return QStringLiteral("An der Stelle der Sperrdatei der Einstellungen „%1.lock“ steht "
                              "keine gewöhnliche Datei.")
            .arg(QDir::toNativeSeparators(path));
    return std::nullopt;
}

int saveSettings(QSettings& settings, const QVariantMap& values) {
    if (settings.status() != QSettings::NoError)
        return settings.status() == QSettings::AccessError ? EACCES : EIO;
    return checkedSave(settings, values);
}

QString settingsFileName() {
    return iniPath();
}

} // namespace platform
