/*
 * Builds the question whether to move the program and translates the closed box into an Answer.
 * The two functions are tied by button roles: makeMoveAlert gives consent the AcceptRole, and
 * answerOf looks for that role, not for a label, so translated texts do not matter.
 */
#include "app_shell/lets_move_it/move_alert.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace lets_move_it {

std::unique_ptr<QMessageBox> makeMoveAlert() {
    auto alert = std::make_unique<QMessageBox>();
    alert->setIcon(QMessageBox::Information);
    alert->setWindowModality(Qt::ApplicationModal);
    alert->setText(QCoreApplication::translate("LetsMoveIt", "Achtung!"));
    alert->setInformativeText(QCoreApplication::translate(
        "LetsMoveIt",
        "Damit das Programm richtig funktioniert muss es in den Programme Ordner verschoben "
        "werden."));
    QPushButton* quit = alert->addButton(QCoreApplication::translate("LetsMoveIt", "Nein, beenden"),
                                         QMessageBox::RejectRole);
    alert->addButton(QCoreApplication::translate("LetsMoveIt", "Tue dies"),
                     QMessageBox::AcceptRole);
    // Return pressed without reading declines, so moving takes a deliberate choice.
    alert->setDefaultButton(quit);
    return alert;
}

Answer answerOf(const QMessageBox& alert) {
    // Null when no button was clicked, hence the test before buttonRole; that case counts as Quit.
    QAbstractButton* clicked = alert.clickedButton();
    return clicked && alert.buttonRole(clicked) == QMessageBox::AcceptRole ? Answer::Move
                                                                           : Answer::Quit;
}

} // namespace lets_move_it
