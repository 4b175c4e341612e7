#include "app_shell/startup/window_position.h"

#include "emulator_control/settings/settings_store.h"

#include <QGuiApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace {

const QString key = QStringLiteral("Fensterposition");

// Long enough for a window manager to frame a new window, short enough that a move the player
// makes is never undone.
constexpr int framingMs = 3000;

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

// Before it is shown, a window is placed by its client area: the frame that the window manager
// adds is not known yet. Once the window is framed, the frame goes where it was left. Looked
// for on a timer: the frame's size may come after the last move the window hears of.
class FramePlacement : public QObject {
public:
    FramePlacement(QWidget& window, QPoint frame)
        : QObject(&window), window_(window), frame_(frame) {
        connect(&poll_, &QTimer::timeout, this, &FramePlacement::look);
        poll_.start(pollMs);
        QTimer::singleShot(framingMs, this, [this] { deleteLater(); });
    }

private:
    void look() {
        if (!window_.isVisible() || window_.frameGeometry() == window_.geometry())
            return;
        if (window_.frameGeometry().topLeft() != frame_)
            window_.move(frame_);
        poll_.stop();
        deleteLater();
    }

    static constexpr int pollMs = 20;
    QWidget& window_;
    QPoint frame_;
    QTimer poll_;
};

} // namespace

void restoreWindowPosition(QWidget& window) {
    if (!platformPlacesWindows())
        return;
    const std::optional<QPoint> position = storedPosition();
    if (!position)
        return;
    // The whole window, in the screens' own logical pixels at any scale.
    const QRect placed(*position, window.sizeHint().expandedTo(window.minimumSize()));
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().contains(placed)) {
            window.move(*position);
            new FramePlacement(window, *position);
            return;
        }
    }
    // No screen shows it all any more: the middle of the main one.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect centred = placed;
        centred.moveCenter(screen->availableGeometry().center());
        window.move(centred.topLeft());
    }
}

void keepWindowPosition(const QWidget& window) {
    if (!platformPlacesWindows())
        return;
    const QPoint position = window.frameGeometry().topLeft();
    const QString text = QStringLiteral("%1,%2").arg(position.x()).arg(position.y());
    if (emulator_control::SettingsStore::standard().stringForKey(key) != text)
        emulator_control::SettingsStore::standard().setObject(text, key);
}
