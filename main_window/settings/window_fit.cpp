/*
 * Rewrites the items of a resolution pop-up so that a size too big for the screen also names the
 * size the game gets. markUnfitSizes() attaches an UnfitSizes object, which waits for the window
 * to be shown, then follows its screen and that screen's free area. Each change leads to mark(),
 * which asks fittedWindowSize() for every caption. The captions are saved at construction, so the
 * pop-up must be filled before.
 */
#include "main_window/settings/window_fit.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QWindow>

namespace main_window {
namespace {

// What a game window needs beyond its picture, as the control script counts it.
constexpr int frameWidth = 16;
constexpr int frameHeight = 80;
constexpr int smallestStep = 80;

// Only the start of the caption counts: "640 × 480 (4:3)" gives 640 by 480. A caption without a
// leading size gives nothing, and mark() leaves it plain.
std::optional<QSize> sizeOf(const QString& caption) {
    static const QRegularExpression form(QStringLiteral("^(\\d+) × (\\d+)"));
    const QRegularExpressionMatch match = form.match(caption);
    if (!match.hasMatch())
        return std::nullopt;
    return QSize(match.captured(1).toInt(), match.captured(2).toInt());
}

QString sizeText(QSize size) {
    return QStringLiteral("%1 × %2").arg(size.width()).arg(size.height());
}

class UnfitSizes : public QObject {
public:
    explicit UnfitSizes(QComboBox* popUp) : QObject(popUp), popUp_(popUp) {
        for (int i = 0; i < popUp->count(); ++i)
            captions_.append(popUp->itemText(i));
        popUp->window()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The native window may not exist before the first show, so the hook waits for it;
        // `hooked_` keeps later shows from connecting again.
        if (event->type() == QEvent::Show && !hooked_) {
            if (QWindow* window = popUp_->window()->windowHandle()) {
                hooked_ = true;
                connect(window, &QWindow::screenChanged, this, &UnfitSizes::followScreen);
                followScreen(window->screen());
            }
        }
        return false;
    }

private:
    void followScreen(QScreen* screen) {
        // Otherwise the screen just left would go on marking the items by its own free area.
        disconnect(screenConnection_);
        if (screen)
            screenConnection_ = connect(screen, &QScreen::availableGeometryChanged, this,
                                        [this, screen] { mark(screen); });
        mark(screen);
    }

    void mark(const QScreen* screen) {
        // Without a screen the size is invalid, and the plain captions come back.
        const QSize room =
            screen ? screen->availableGeometry().size() * screen->devicePixelRatio() : QSize();
        for (int i = 0; i < captions_.size() && i < popUp_->count(); ++i) {
            const std::optional<QSize> chosen = sizeOf(captions_[i]);
            const std::optional<QSize> fitted =
                chosen && room.isValid() ? fittedWindowSize(*chosen, room) : std::nullopt;
            // Built from the saved caption, so repeated marking never piles up additions.
            popUp_->setItemText(i, fitted
                                       ? QCoreApplication::translate(
                                             "Einstellungen", "%1 (zu groß, das Spiel erhält %2)")
                                             .arg(captions_[i], sizeText(*fitted))
                                       : captions_[i]);
        }
    }

    QComboBox* popUp_;
    QStringList captions_;
    bool hooked_ = false;
    QMetaObject::Connection screenConnection_;
};

} // namespace

// For 1600x1200 in a room of 1920x1040, 1904x960 is left for the picture. The height is too small,
// so steps = min(476, 320) = 320 and the result is 1280x960.
std::optional<QSize> fittedWindowSize(QSize chosen, QSize room) {
    const int width = room.width() - frameWidth;
    const int height = room.height() - frameHeight;
    if (chosen.width() <= width && chosen.height() <= height)
        return std::nullopt;
    // The lower bound gives at least 320x240, even where the room is smaller than that.
    const int steps = std::max(std::min(width / 4, height / 3), smallestStep);
    return QSize(steps * 4, steps * 3);
}

void markUnfitSizes(QComboBox* popUp) {
    // The pop-up is the parent and deletes the object with itself.
    new UnfitSizes(popUp);
}

} // namespace main_window
