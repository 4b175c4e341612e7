/*
 * Keeps the settings in the native per-user store through QSettings. A save sets only values that
 * differ, syncs if there were any, and turns the object's status into an errno value.
 */
#include "platform/settings_file.h"

#include <cerrno>

namespace platform {

std::unique_ptr<QSettings> openSettings() {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("derlastor.de"), QStringLiteral("DerLastor"));
}

std::optional<QString> settingsUnusableBecause() {
    return std::nullopt;
}

int saveSettings(QSettings& settings, const QVariantMap& values) {
    // A value that is there already leaves the store alone.
    bool changed = false;
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (!settings.contains(it.key()) || settings.value(it.key()) != it.value()) {
            settings.setValue(it.key(), it.value());
            changed = true;
        }
    }
    if (changed)
        settings.sync();
    // Looked at even when nothing was written, so an error the object already carries is reported
    // too; a format error becomes EIO.
    switch (settings.status()) {
    case QSettings::NoError:
        return 0;
    case QSettings::AccessError:
        return EACCES;
    case QSettings::FormatError:
        break;
    }
    return EIO;
}

QString settingsFileName() {
    return openSettings()->fileName();
}

} // namespace platform
