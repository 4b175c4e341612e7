#include "emulator_control/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <memory>

#include <sys/stat.h>

namespace emulator_control {

namespace {

#ifndef Q_OS_MACOS
QString iniPath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/DerLastor/DerLastor.ini");
}
#endif

// A fresh QSettings per call: Qt shares one cache per file inside the process, and a fresh
// object is safe on whichever thread asks.
std::unique_ptr<QSettings> open() {
#ifdef Q_OS_MACOS
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("derlastor.de"), QStringLiteral("DerLastor"));
#else
    return std::make_unique<QSettings>(iniPath(), QSettings::IniFormat);
#endif
}

#ifndef Q_OS_MACOS
bool isSomethingElse(const QString& path) {
    struct stat info = {};
    return stat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISREG(info.st_mode);
}
#endif

// Reading a FIFO waits for a writer, reading a device may never end, and a write would put a
// regular file in its place: only a regular file (or nothing yet) is the settings file. The
// same holds for the lock file Qt reads before every write.
std::optional<QString> unusableBecause() {
#ifdef Q_OS_MACOS
    return std::nullopt;
#else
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
#endif
}

} // namespace

SettingsStore& SettingsStore::standard() {
    static SettingsStore store;
    return store;
}

QVariant SettingsStore::value(const QString& key) const {
    {
        const std::lock_guard lock(mutex_);
        if (const auto kept = unsaved_.find(key); kept != unsaved_.end())
            return *kept;
    }
    if (unusableBecause())
        return {};
    return open()->value(key);
}

void SettingsStore::setValues(const QVariantMap& values) {
    std::optional<QString> problem = unusableBecause();
    if (!problem) {
        auto settings = open();
        // A value that is there already leaves the file alone: the control script takes a
        // settings file newer than its last "initial" for a change.
        bool changed = false;
        for (auto it = values.begin(); it != values.end(); ++it) {
            if (!settings->contains(it.key()) || settings->value(it.key()) != it.value()) {
                settings->setValue(it.key(), it.value());
                changed = true;
            }
        }
        if (changed)
            settings->sync();
        if (settings->status() != QSettings::NoError)
            problem = QStringLiteral("Die Einstellungsdatei „%1“ kann nicht geschrieben werden "
                                     "(schreibgeschützt, einem anderen Benutzer gehörend oder "
                                     "kein Platz mehr).")
                          .arg(QDir::toNativeSeparators(settings->fileName()));
    }
    std::function<void(const QString&)> tell;
    {
        const std::lock_guard lock(mutex_);
        for (auto it = values.begin(); it != values.end(); ++it) {
            if (problem)
                unsaved_.insert(it.key(), it.value());
            else
                unsaved_.remove(it.key());
        }
        if (!problem)
            return;
        if (!problemTold_) {
            problemTold_ = true;
            tell = problemHandler_;
        }
    }
    if (tell)
        tell(*problem);
}

void SettingsStore::setProblemHandler(std::function<void(const QString&)> handler) {
    const std::lock_guard lock(mutex_);
    problemHandler_ = std::move(handler);
    problemTold_ = false;
}

std::optional<QString> SettingsStore::stringForKey(const QString& key) const {
    const QVariant value = this->value(key);
    switch (value.typeId()) {
    case QMetaType::QString: {
        const QString text = value.toString();
        // The INI format keeps no types: a Boolean comes back as the text Qt wrote for it.
        if (text == QLatin1String("true"))
            return QStringLiteral("1");
        if (text == QLatin1String("false"))
            return QStringLiteral("0");
        return text;
    }
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toString();
    default:
        return std::nullopt;
    }
}

bool SettingsStore::boolForKey(const QString& key) const {
    const QVariant value = this->value(key);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString: {
        const QString text = value.toString().trimmed().toLower();
        return text == QLatin1String("true") || text == QLatin1String("yes") ||
               text.toLongLong() != 0;
    }
    default:
        return value.canConvert<double>() && value.toDouble() != 0.0;
    }
}

void SettingsStore::setObject(const QString& value, const QString& key) {
    setValues({{key, value}});
}

void SettingsStore::setBool(bool value, const QString& key) {
    setValues({{key, value}});
}

void SettingsStore::setObjects(const QList<std::pair<QString, QString>>& keysAndValues) {
    QVariantMap values;
    for (const auto& [key, value] : keysAndValues)
        values.insert(key, value);
    setValues(values);
}

QString SettingsStore::fileName() const {
#ifdef Q_OS_MACOS
    return open()->fileName();
#else
    return iniPath();
#endif
}

} // namespace emulator_control
