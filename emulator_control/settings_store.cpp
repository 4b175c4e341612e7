#include "emulator_control/settings_store.h"

#include <QSettings>
#include <QVariant>

#include <memory>

namespace emulator_control {

namespace {

// A fresh QSettings per call: Qt shares one cache per file inside the process, and a fresh
// object is safe on whichever thread asks.
std::unique_ptr<QSettings> open() {
#ifdef Q_OS_MACOS
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("derlastor.de"), QStringLiteral("DerLastor"));
#else
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("DerLastor"), QStringLiteral("DerLastor"));
#endif
}

} // namespace

SettingsStore& SettingsStore::standard() {
    static SettingsStore store;
    return store;
}

std::optional<QString> SettingsStore::stringForKey(const QString& key) const {
    const QVariant value = open()->value(key);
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
    const QVariant value = open()->value(key);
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
    auto settings = open();
    settings->setValue(key, value);
    settings->sync();
}

void SettingsStore::setBool(bool value, const QString& key) {
    auto settings = open();
    settings->setValue(key, value);
    settings->sync();
}

QString SettingsStore::fileName() const {
    return open()->fileName();
}

} // namespace emulator_control
