/*
 * Gates the start on the control script: a found path passes at once, otherwise a critical alert
 * blocks until it is closed.
 */
#include "app_shell/startup/missing_script.h"

#include "emulator_control/command_words.h"
#include "main_window/messages/plain_text.h"

#include <QCoreApplication>
#include <QMessageBox>

bool ensureControlScript() {
    if (!emulator_control::scriptPath().isEmpty())
        return true;
    QMessageBox alert(
        QMessageBox::Critical, QCoreApplication::translate("AppDelegate", "Der Lastor"),
        QCoreApplication::translate("AppDelegate", "Die Installation ist unvollständig."),
        QMessageBox::Ok);
    // The path goes in after the lookup, because the translation is found by the unchanged source
    // text with its %1.
    alert.setInformativeText(
        QCoreApplication::translate("AppDelegate",
                                    "Das Steuerskript fehlt:\n%1\n\nOhne es kann Der Lastor "
                                    "kein Spiel starten. Bitte installiere Der Lastor neu.")
            .arg(emulator_control::expectedScriptPath()));
    main_window::plainTextOnly(alert);
    alert.exec();
    return false;
}
