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
        if (window_.frameGeometry() != window_.geometry()) {
            const QPoint at = window_.frameGeometry().topLeft();
            if (at == frame_) {
                // Done once it stays there: a window manager may still correct the frame's
                // edge it first told, by a pixel or two.
                if (!atPlace_.isValid())
                    atPlace_.start();
                else if (atPlace_.hasExpired(holdMs))
                    finish();
                return;
            }
            atPlace_.invalidate();
            // The first move, then only small corrections: a move farther away is the player's.
            if (moves_ == 0 || ((at - frame_).manhattanLength() <= nudgePx && moves_ < maxMoves &&
                                sinceMove_.hasExpired(nudgeMs))) {
                window_.move(frame_);
                ++moves_;
                sinceMove_.start();
            }
        }
        if (shown_.hasExpired(framingMs))
            finish();
    }

    void finish() {
        poll_.stop();
        deleteLater();
    }

    static constexpr int pollMs = 20;
    static constexpr int holdMs = 500;
    static constexpr int nudgeMs = 200;
    static constexpr int nudgePx = 8;
    static constexpr int maxMoves = 5;
    QWidget& window_;
    QPoint frame_;
    QTimer poll_;
    QElapsedTimer shown_;
    QElapsedTimer atPlace_;
    QElapsedTimer sinceMove_;
    int moves_ = 0;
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
