/*
 * Collects the environment entries for a start: the screen's size first, then the entry of each
 * note that matches the sound key. Such a note is shown in a box on the way.
 */
#include "main_window/session/start_notes.h"

#include "main_window/messages/plain_text.h"

#include <QMessageBox>
#include <QScreen>
#include <QWidget>

namespace main_window {

QStringList StartNotes::tell(const QList<emulator_control::StartNote>& notes,
                             const QString& soundKey) const {
    QStringList told;
    if (const QString screen = availableScreen(); !screen.isEmpty())
        told.append(screen);
    for (const emulator_control::StartNote& note : notes) {
        if (note.soundKey != soundKey)
            continue;
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Der Lastor"), note.text,
                        QMessageBox::Ok, window_);
        box.setInformativeText(note.todo);
        plainTextOnly(box);
        // Blocks until the player closes the box, so the notes come one by one and the caller gets
        // the list after the last.
        box.exec();
        told.append(note.told);
    }
    return told;
}

// The script fits the game window into the screen this window is on.
QString StartNotes::availableScreen() const {
    const QScreen* shown = window_->screen();
    if (!shown)
        return {};
    // Qt gives the geometry in logical pixels: 1920x1040 at a ratio of 1.5 is passed on as
    // 2880x1560.
    const QSize room = shown->availableGeometry().size() * shown->devicePixelRatio();
    return QStringLiteral("DERLASTOR_SCREEN=%1x%2").arg(room.width()).arg(room.height());
}

} // namespace main_window
