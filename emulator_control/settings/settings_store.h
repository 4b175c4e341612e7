#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <mutex>
#include <optional>

namespace emulator_control {

// The per-user settings the window and the control script share. Every write is flushed to
// disk at once, so a script started right after sees it. On macOS the app's user-defaults
// domain; elsewhere the INI file $XDG_CONFIG_HOME/DerLastor/DerLastor.ini (a relative
// XDG_CONFIG_HOME counts as unset, as for the control script).
//
// A settings file that cannot be kept (no regular file in its place, or a failed write) is
// never opened or replaced: its values live on in memory for this run, and the problem
// handler hears of it, once.
class SettingsStore {
public:
    static SettingsStore& standard();

    // Text as stored; a number as its decimal text; a Boolean, or the text "true" or
    // "false", as "1" or "0"; nothing for a missing key or a value of any other kind.
    std::optional<QString> stringForKey(const QString& key) const;
    // The stored Boolean; a missing key reads as false.
    bool boolForKey(const QString& key) const;

    void setObject(const QString& value, const QString& key);
    void setBool(bool value, const QString& key);
    // Several texts (key, value) in one write: each flush waits for the disk.
    void setObjects(const QList<std::pair<QString, QString>>& keysAndValues);

    // The file behind the store (for the control script and for tests).
    QString fileName() const;

    // From now on each write goes to disk through `post` (a queue that keeps it in order with
    // the control script's runs), and reads see it at once; an empty `post` writes at once
    // again. Without it, every write waits for the disk.
    void writeThrough(std::function<void(std::function<void()>)> post);

    // Called, on the writing thread, with a German sentence naming the problem; once until
    // the handler is set again.
    void setProblemHandler(std::function<void(const QString&)> handler);

private:
    SettingsStore() = default;
    QVariant value(const QString& key) const;
    void setValues(const QVariantMap& values);
    // `generation` names the write in `pending_`, 0 for one made at once.
    void write(const QVariantMap& values, quint64 generation);

    mutable std::mutex mutex_;
    QVariantMap unsaved_;
    // Values on their way to disk, with the write that takes them there.
    QHash<QString, std::pair<QVariant, quint64>> pending_;
    quint64 generation_ = 0;
    std::function<void(std::function<void()>)> post_;
    std::function<void(const QString&)> problemHandler_;
    bool problemTold_ = false;
};

} // namespace emulator_control
