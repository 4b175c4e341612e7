#pragma once

#include <QSettings>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace platform {

// Where the user's settings live: on macOS the app's user-defaults domain; elsewhere the INI
// file $XDG_CONFIG_HOME/DerLastor/DerLastor.ini. A fresh object per call: Qt shares one cache
// per file inside the process, and a fresh object is safe on whichever thread asks.
std::unique_ptr<QSettings> openSettings();
QString settingsFileName();

// A German sentence naming why the settings may be neither read nor written, or nothing.
std::optional<QString> settingsUnusableBecause();

// Writes `values` into `settings`, which holds the stored ones, and flushes them to disk; a
// failed write leaves what was stored as it was. 0 once saved, or when nothing changes;
// otherwise the errno value that says why not.
int saveSettings(QSettings& settings, const QVariantMap& values);

} // namespace platform
