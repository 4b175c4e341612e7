/*
 * Builds two message boxes: a modal hint that returns its check box's state, and a warning about
 * settings that opens without blocking. The warning can also be had as a function for other
 * threads, which queues it to the application's thread.
 */
#include "main_window/messages/window_boxes.h"

#include "main_window/keyboard/speed_keys.h"
#include "main_window/messages/plain_text.h"
#include "main_window/messages/printed_line.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPointer>

namespace main_window {

bool WindowBoxes::zenitHintTicked(QWidget* window) {
    QMessageBox alert(QMessageBox::Warning, tr("Wichtiger Hinweis"), tr("Wichtiger Hinweis"),
                      QMessageBox::NoButton, window);
    // The keys as the player's layout names them: ´ and ß on a German keyboard.
    const SpeedKeys keys = speedKeysOfLayout().value_or(
        SpeedKeys{tr("die Taste links neben der Rücktaste"), tr("die Taste links davon")});
    // Both keys go in with one arg() call, so a percent sign on a key cap is not taken for a place
    // marker.
    alert.setInformativeText(
        tr("Um schnell zum Einstiegsbildschirm von Lastor Zenit zu gelangen, mit F12 + %1 die "
           "Cycles signifikant erhöhen. Ist das Spiel dann geladen, können die Cycles mit F12 + "
           "%2 wieder auf den Normalwert (6000) gesetzt zu werden.")
            .arg(keys.faster, keys.normal));
    // The box takes ownership of the check box, and lives until this method returns, so the state
    // can still be read after exec().
    auto* checkBox = new QCheckBox(tr("Diese Warnung nicht mehr anzeigen"));
    alert.setCheckBox(checkBox);
    alert.addButton(tr("OK"), QMessageBox::AcceptRole);
    alert.exec();
    return checkBox->isChecked();
}

void WindowBoxes::settingsNotKept(QWidget* window, const QString& problem) {
    printLine(problem);
    // On the heap because open() returns at once; the box deletes itself when closed.
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Der Lastor"),
                                tr("Ihre Einstellungen können nicht gespeichert werden."),
                                QMessageBox::Ok, window);
    box->setInformativeText(problem + QStringLiteral("\n\n") +
                            tr("Die Auswahl gilt nur, solange Der Lastor geöffnet ist, und "
                               "erreicht das Spiel nicht."));
    plainTextOnly(*box);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

std::function<void(const QString&)> WindowBoxes::settingsNotKeptLater(QWidget* window) {
    return [window = QPointer<QWidget>(window)](const QString& problem) {
        // Queued on the application object, which must exist, because the window may be gone by
        // then. The window is checked only inside the queued call, on the thread where it would be
        // destroyed.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [window, problem] {
                if (window)
                    settingsNotKept(window, problem);
            },
            Qt::QueuedConnection);
    };
}

} // namespace main_window
