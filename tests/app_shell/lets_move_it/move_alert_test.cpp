/*
 * Checks the alert that offers the move: its texts, its default button and how a click becomes an
 * Answer. The alert is built and its buttons are clicked in code without being shown, so no event
 * loop is needed.
 */
#include "app_shell/lets_move_it/move_alert.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

using lets_move_it::Answer;

namespace {

// Compares the whole visible text and returns null if no button has it. The button still belongs
// to the alert and must not outlive it.
QAbstractButton* buttonTitled(const QMessageBox& alert, const QString& title) {
    for (QAbstractButton* button : alert.buttons())
        if (button->text() == title)
            return button;
    return nullptr;
}

} // namespace

TEST(MoveAlert, ShowsTheOfferWithQuittingAsTheDefault) {
    const auto alert = lets_move_it::makeMoveAlert();
    EXPECT_EQ(alert->icon(), QMessageBox::Information);
    EXPECT_EQ(alert->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(alert->text(), "Achtung!");
    EXPECT_EQ(alert->informativeText(), "Damit das Programm richtig funktioniert muss es in den "
                                        "Programme Ordner verschoben werden.");
    ASSERT_EQ(alert->buttons().size(), 2);
    // Stops the test before the next line would follow a null pointer.
    ASSERT_TRUE(alert->defaultButton());
    EXPECT_EQ(alert->defaultButton()->text(), "Nein, beenden");
    EXPECT_TRUE(buttonTitled(*alert, "Tue dies"));
}

TEST(MoveAlert, OnlyTueDiesMoves) {
    for (const auto& [title, answer] :
         {std::pair{"Tue dies", Answer::Move}, std::pair{"Nein, beenden", Answer::Quit}}) {
        const auto alert = lets_move_it::makeMoveAlert();
        QAbstractButton* button = buttonTitled(*alert, title);
        ASSERT_TRUE(button);
        button->click();
        EXPECT_EQ(lets_move_it::answerOf(*alert), answer) << title;
    }
    // An alert in which nothing was clicked counts as Quit, so only an explicit choice can start a
    // move.
    EXPECT_EQ(lets_move_it::answerOf(*lets_move_it::makeMoveAlert()), Answer::Quit);
}

TEST(MoveAlert, TextsAreLookedUpWithTheGermanTextAsKey) {
    QTranslator english;
    // Without the catalogue the German texts would remain, so the checks below would have no
    // meaning.
    ASSERT_TRUE(english.load(QStringLiteral(DERLASTOR_ENGLISH_QM)));
    QCoreApplication::installTranslator(&english);
    const auto alert = lets_move_it::makeMoveAlert();
    // The texts are fixed when the alert is built, so the translator can go before they are
    // checked, and later tests get the German texts again.
    QCoreApplication::removeTranslator(&english);

    EXPECT_EQ(alert->text(), "Attention!");
    EXPECT_EQ(alert->defaultButton()->text(), "No, quit");
    EXPECT_FALSE(buttonTitled(*alert, "Tue dies"));
}
