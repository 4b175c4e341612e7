#pragma once

#include <QString>

#include <optional>

namespace emulator_control {

// The per-user settings the window and the control script share. Every write is flushed to
// disk at once, so a script started right after sees it. On macOS the app's user-defaults
// domain; elsewhere the INI file $XDG_CONFIG_HOME/DerLastor/DerLastor.ini.
class SettingsStore {
public:
    static SettingsStore& standard();

    // Text as stored; a number as its decimal text; a Boolean as "1" or "0"; nothing for a
    // missing key or a value of any other kind (a list, say).
    std::optional<QString> stringForKey(const QString& key) const;
    // The stored Boolean; a missing key reads as false.
    bool boolForKey(const QString& key) const;

    void setObject(const QString& value, const QString& key);
    void setBool(bool value, const QString& key);

    // The file behind the store (for the control script and for tests).
    QString fileName() const;

private:
    SettingsStore() = default;
};

} // namespace emulator_control
