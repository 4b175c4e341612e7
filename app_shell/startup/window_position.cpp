#include "app_shell/startup/window_position.h"

#include "emulator_control/settings/settings_store.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>

#include <optional>

namespace {

const QString key = QStringLiteral("Fensterposition");

bool platformPlacesWindows() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

std::optional<QPoint> storedPosition() {
    const std::optional<QString> text =
        emulator_control::SettingsStore::standard().stringForKey(key);
    if (!text)
        return std::nullopt;
    // Two plain numbers of sensible size; anything else is not ours.
    static const QRegularExpression form(QStringLiteral("^(-?\\d{1,5}),(-?\\d{1,5})$"));
    const QRegularExpressionMatch match = form.match(*text);
    if (!match.hasMatch())
        return std::nullopt;
    return QPoint(match.captured(1).toInt(), match.captured(2).toInt());
}

} // namespace

void restoreWindowPosition(QWidget& window) {
    if (!platformPlacesWindows())
        return;
    const std::optional<QPoint> position = storedPosition();
    if (!position)
        return;
    // The title bar's corner must lie on a screen that is there now.
    const QPoint corner = *position + QPoint(24, 12);
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().contains(corner)) {
            window.move(*position);
            return;
        }
    }
}

void keepWindowPosition(const QWidget& window) {
    if (!platformPlacesWindows())
        return;
    const QPoint position = window.pos();
    const QString text = QStringLiteral("%1,%2").arg(position.x()).arg(position.y());
    if (emulator_control::SettingsStore::standard().stringForKey(key) != text)
        emulator_control::SettingsStore::standard().setObject(text, key);
}
