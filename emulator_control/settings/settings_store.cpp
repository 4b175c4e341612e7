/*
 * Stores and reads settings by key in front of a file that may be slow or refuse writes. Each call
 * that stores a value ends in setValues, which writes at once or records the values in pending_
 * and hands the write to the posted queue. A read asks pending_, then unsaved_, then the file, so
 * a queued or refused value is still found. mutex_ guards the maps, the counter and both
 * callbacks, and is released before the file is touched or a callback runs.
 */
#include "emulator_control/settings/settings_store.h"

#include "platform/settings_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

#include <cerrno>

namespace emulator_control {

namespace {

// What the system said, in the player's words.
QString reasonOf(int error) {
    // Each text follows the colon in the sentence built by write(), which adds the full stop, so
    // none ends with its own.
    switch (error) {
    case ENOSPC:
        return QCoreApplication::translate("SettingsStore",
                                           "Auf dem Datenträger ist kein Platz mehr");
    case EDQUOT:
        return QCoreApplication::translate("SettingsStore",
                                           "Ihr Speicherplatz-Kontingent ist ausgeschöpft");
    case EACCES:
    case EPERM:
        return QCoreApplication::translate(
            "SettingsStore", "Ihnen fehlt das Schreibrecht für die Datei oder ihren Ordner");
    case EROFS:
        return QCoreApplication::translate("SettingsStore", "Der Datenträger ist schreibgeschützt");
    case EIO:
        return QCoreApplication::translate("SettingsStore",
                                           "Der Datenträger meldet einen Schreibfehler");
    case ENOTDIR:
        return QCoreApplication::translate("SettingsStore",
                                           "Ein Teil ihres Pfades ist kein Ordner");
    case ENAMETOOLONG:
        return QCoreApplication::translate("SettingsStore", "Ihr Pfad ist zu lang");
    case ELOOP:
        return QCoreApplication::translate("SettingsStore",
                                           "Ihr Pfad führt im Kreis durch Verknüpfungen");
    default:
        return QCoreApplication::translate("SettingsStore", "Das System meldet Fehler %1 (%2)")
            .arg(error)
            .arg(qt_error_string(error));
    }
}

} // namespace

SettingsStore& SettingsStore::standard() {
    // Never destroyed: a write left to a disk that does not answer may outlast the exit.
    static auto* store = new SettingsStore;
    return *store;
}

QVariant SettingsStore::value(const QString& key) const {
    {
        const std::lock_guard lock(mutex_);
        // Pending values come first because one can be newer than the unsaved value of the same
        // key, left by an earlier failed write.
        if (const auto coming = pending_.find(key); coming != pending_.end())
            return coming->first;
        if (const auto kept = unsaved_.find(key); kept != unsaved_.end())
            return *kept;
    }
    // The invalid QVariant reads like a missing key: stringForKey gives nothing, boolForKey false.
    if (platform::settingsUnusableBecause())
        return {};
    return platform::openSettings()->value(key);
}

void SettingsStore::writeThrough(std::function<void(std::function<void()>)> post) {
    const std::lock_guard lock(mutex_);
    post_ = std::move(post);
}

void SettingsStore::setValues(const QVariantMap& values) {
    std::function<void(std::function<void()>)> post;
    quint64 generation = 0;
    {
        const std::lock_guard lock(mutex_);
        post = post_;
        if (post) {
            // Numbers start at 1, so the 0 of a direct write matches no entry in pending_.
            generation = ++generation_;
            for (auto it = values.begin(); it != values.end(); ++it)
                pending_.insert(it.key(), {it.value(), generation});
        }
    }
    // Called without the lock: a post that runs its job straight away reaches write(), which takes
    // the same non-recursive mutex. The job holds its own copy of the values.
    if (post)
        post([this, values, generation] { write(values, generation); });
    else
        write(values, 0);
}

void SettingsStore::write(const QVariantMap& values, quint64 generation) {
    std::optional<QString> problem = platform::settingsUnusableBecause();
    if (!problem) {
        const auto settings = platform::openSettings();
        // A non-zero result is read as an errno value by reasonOf. One arg call fills both places,
        // so a "%2" inside the file name is not replaced.
        if (const int error = platform::saveSettings(*settings, values))
            problem = QCoreApplication::translate("SettingsStore",
                                                  "Die Einstellungsdatei „%1“ kann nicht "
                                                  "geschrieben werden: %2.")
                          .arg(QDir::toNativeSeparators(settings->fileName()), reasonOf(error));
    }
    std::function<void(const QString&)> tell;
    {
        const std::lock_guard lock(mutex_);
        for (auto it = values.begin(); it != values.end(); ++it) {
            // Drops only the entry this write made. If a key is set by write 1 and again by write
            // 2 before write 1 runs, write 1 finds number 2 and leaves it, so reads keep returning
            // the newer value.
            if (const auto coming = pending_.find(it.key());
                coming != pending_.end() && coming->second == generation)
                pending_.erase(coming);
            // A later successful write must remove the kept value, or value() would go on
            // returning it instead of the file's.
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
    // Arms the report again, so the next failed write is told even if an earlier one was.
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
        // " Yes " and "2" count as true; "on" is no number, so toLongLong gives 0 and the result
        // is false.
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
    // Of two pairs with the same key the later one wins, as the map holds one value per key.
    QVariantMap values;
    for (const auto& [key, value] : keysAndValues)
        values.insert(key, value);
    setValues(values);
}

QString SettingsStore::fileName() const {
    return platform::settingsFileName();
}

} // namespace emulator_control
