#include "platform/settings_file.h"

#include "platform/system_info.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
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
// two writes within one tick of the file clock (a fast disk, a memory disk) look alike to it,
// and it would go on reading the first. Such a file is dated a millisecond past the old one.
void markChanged(const QByteArray& path, const struct stat& old) {
    struct stat now = {};
    if (stat(path.constData(), &now) != 0 || now.st_size != old.st_size ||
        now.st_mtim.tv_sec != old.st_mtim.tv_sec ||
        now.st_mtim.tv_nsec / 1000000 != old.st_mtim.tv_nsec / 1000000)
        return;
    timespec times[2] = {{0, UTIME_OMIT}, old.st_mtim};
    times[1].tv_nsec = (old.st_mtim.tv_nsec / 1000000 + 1) * 1000000;
    if (times[1].tv_nsec >= 1000000000) {
        times[1].tv_sec += 1;
        times[1].tv_nsec -= 1000000000;
    }
    utimensat(AT_FDCWD, path.constData(), times, AT_SYMLINK_NOFOLLOW);
}

bool flushed(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const bool done = fsync(fd) == 0;
    ::close(fd);
    return done;
}

// Qt writes through a save file, and on a nearly full disk it can put an empty or a cut one
// in place and report no error. So Qt writes a draft beside the file; the draft is read back
// under a name of its own (Qt reads a file it has just written from its memory, not from the
// disk) and must hold every value, is flushed, and only then takes the file's place. Anything
// short of that leaves the old file as it was. True once saved, or when nothing changes.
bool checkedSave(const QSettings& current, const QVariantMap& values) {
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
        return true;

    const QString path = iniPath();
    const QString folder = QFileInfo(path).absolutePath();
    const QByteArray target = QFile::encodeName(path);
    if (!QDir().mkpath(folder) ||
        (access(target.constData(), F_OK) == 0 && access(target.constData(), W_OK) != 0))
        return false;
    QByteArray draft = QFile::encodeName(folder) + "/.DerLastor.ini-XXXXXX";
    const int fd = mkstemp(draft.data());
    if (fd < 0)
        return false;
    ::close(fd);
    const QByteArray check = draft + "-check";
    bool ok = false;
    {
        QSettings writer(QFile::decodeName(draft), QSettings::IniFormat);
        for (auto it = expected.begin(); it != expected.end(); ++it)
            writer.setValue(it.key(), it.value());
        writer.sync();
        ok = writer.status() == QSettings::NoError;
    }
    if (ok && link(draft.constData(), check.constData()) == 0) {
        const QSettings reader(QFile::decodeName(check), QSettings::IniFormat);
        ok = reader.status() == QSettings::NoError && reader.allKeys().size() == expected.size();
        for (auto it = expected.begin(); ok && it != expected.end(); ++it)
            ok = reader.value(it.key()) == asReadBack(it.value());
        unlink(check.constData());
    } else {
        ok = false;
    }
    struct stat replaced = {};
    const bool hadFile = stat(target.constData(), &replaced) == 0;
    ok = ok && flushed(draft) && rename(draft.constData(), target.constData()) == 0;
    if (!ok) {
        unlink(draft.constData());
        return false;
    }
    if (hadFile)
        markChanged(target, replaced);
    flushed(QFile::encodeName(folder));
    return true;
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

bool saveSettings(QSettings& settings, const QVariantMap& values) {
    return settings.status() == QSettings::NoError && checkedSave(settings, values);
}

QString settingsFileName() {
    return iniPath();
}

} // namespace platform
