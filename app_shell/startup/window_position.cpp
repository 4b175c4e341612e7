#include "app_shell/startup/window_position.h"

#include "emulator_control/settings/settings_store.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace {

const QString key = QStringLiteral("Fensterposition");
// Where the window was put at the start, kept on the window.
const char* const placedAt = "derlastorPlacedAt";

// Long enough for a window manager on a busy machine to frame a new window once it shows. A move
// the player makes is never undone: the frame is moved once, when it first appears.
constexpr int framingMs = 10000;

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
    }

private:
    void look() {
        if (!window_.isVisible())
            return;
        // Counted from the first show: on a busy machine the window may show late.
        if (!shown_.isValid())
            shown_.start();
        const bool framed = window_.frameGeometry() != window_.geometry();
        if (framed && window_.frameGeometry().topLeft() == frame_) {
            finish();
            return;
        }
        if (framed && !moved_) {
            window_.move(frame_);
            moved_ = true;
        }
        if (shown_.hasExpired(framingMs))
            finish();
    }

    void finish() {
        poll_.stop();
        deleteLater();
    }

    static constexpr int pollMs = 20;
    QWidget& window_;
    QPoint frame_;
    QTimer poll_;
    QElapsedTimer shown_;
    bool moved_ = false;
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
            window.setProperty(placedAt, *position);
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
    // A window still standing where it was put, with a frame that the window manager drew
    // around it, has not been placed yet (a busy window manager may frame it late, or move it
    // back): it keeps the place it was given, which would otherwise creep by the frame's edge.
    const QVariant placed = window.property(placedAt);
    const QPoint position = placed.isValid() && window.geometry().topLeft() == placed.toPoint()
                                ? placed.toPoint()
                                : window.frameGeometry().topLeft();
    const QString text = QStringLiteral("%1,%2").arg(position.x()).arg(position.y());
    if (emulator_control::SettingsStore::standard().stringForKey(key) != text)
        emulator_control::SettingsStore::standard().setObject(text, key);
}
