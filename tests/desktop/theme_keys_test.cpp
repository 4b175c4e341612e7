// The keys of every dialog and of the menu under whichever platform theme the run sets
// (QT_QPA_PLATFORMTHEME): each dialog opens with the focus on its default button, Return
// presses that button wherever the focus is, a check box ticks only with Space, and Ctrl+Q
// quits.

#include "app_shell/main_frame.h"
#include "emulator_control/settings/settings_store.h"
#include "main_window/view_controller.h"
#include "tests/desktop/desktop_support.h"
#include "tests/main_window/window_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using emulator_control::SettingsStore;
using window_test::RecordingResources;
using window_test::waitUntil;

namespace {

using desktop_test::themeMissing;

struct DialogCase {
    const char* name;
    // Opens the dialog; a modal one returns once it is closed.
    std::function<void(MainFrame&)> show;
    bool modal;
    // What the player does once the dialog is up, with the keyboard's focus where it opened.
    std::function<void(QDialog*)> keys;
    // Whether the dialog's check box, if it has one, was ticked when it closed.
    bool ticked;
};

void PrintTo(const DialogCase& c, std::ostream* os) {
    *os << c.name;
}

void press(Qt::Key key) {
    QTest::keyClick(QApplication::focusWidget(), key);
}

QCheckBox* checkBoxOf(QDialog* dialog) {
    return dialog->findChild<QCheckBox*>();
}

class Dialogs : public testing::TestWithParam<DialogCase> {
protected:
    void SetUp() override {
        if (themeMissing())
            GTEST_SKIP() << "platform theme " << qgetenv("QT_QPA_PLATFORMTHEME").toStdString()
                         << " not installed";
        window_test::startUp(*frame.viewController());
        frame.show();
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    }
    // Opens the case's dialog, and where it is modal, lets the player's keys run in its loop.
    void open() {
        QTimer player;
        player.setInterval(20);
        QObject::connect(&player, &QTimer::timeout, [this, &player] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeWindow());
            if (!dialog || !dialog->isVisible())
                return;
            player.stop();
            desktop_test::settle();
            QWidget* focus = QApplication::focusWidget();
            focusAtOpen = focus ? focus->metaObject()->className() : "";
            auto* button = qobject_cast<QPushButton*>(focus);
            focusOnDefault = button && button->isDefault();
            GetParam().keys(dialog);
            closed = waitUntil([dialog] { return !dialog->isVisible(); });
            ticked = checkBoxOf(dialog) && checkBoxOf(dialog)->isChecked();
            if (!closed)
                dialog->close();
        });
        player.start();
        GetParam().show(frame);
        if (!GetParam().modal) {
            EXPECT_TRUE(waitUntil([&player] { return !player.isActive(); }));
        }
    }

    RecordingResources resources;
    MainFrame frame;
    QString focusAtOpen;
    bool focusOnDefault = false;
    bool closed = false;
    bool ticked = false;
};

TEST_P(Dialogs, OpenOnTheDefaultButtonAndReturnPressesIt) {
    open();
    EXPECT_TRUE(focusOnDefault) << "focus at open: " << focusAtOpen.toStdString();
    EXPECT_TRUE(closed);
    EXPECT_EQ(ticked, GetParam().ticked);
    // A tick is kept: the hint does not come back.
    if (GetParam().ticked) {
        EXPECT_TRUE(SettingsStore::standard().stringForKey("ShouldShowAlert"));
        EXPECT_FALSE(SettingsStore::standard().boolForKey("ShouldShowAlert"));
    }
}

void hint(MainFrame& frame) {
    frame.viewController()->showAlert();
}

void about(MainFrame& frame) {
    QDialog* about = frame.aboutWindow();
    about->show();
    about->activateWindow();
}

// No manual in the resources: a box says so.
void missingManual(MainFrame& frame) {
    frame.viewController()->handbuch_(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Dialogs,
    testing::Values(
        DialogCase{"HintReturn", hint, true, [](QDialog*) { press(Qt::Key_Return); }, false},
        DialogCase{"HintEnter", hint, true, [](QDialog*) { press(Qt::Key_Enter); }, false},
        DialogCase{"HintReturnOnTheCheckBox", hint, true,
                   [](QDialog* dialog) {
                       checkBoxOf(dialog)->setFocus(Qt::TabFocusReason);
                       press(Qt::Key_Return);
                       EXPECT_FALSE(checkBoxOf(dialog)->isChecked());
                   },
                   false},
        DialogCase{"HintSpaceTicksThenReturn", hint, true,
                   [](QDialog* dialog) {
                       checkBoxOf(dialog)->setFocus(Qt::TabFocusReason);
                       press(Qt::Key_Space);
                       EXPECT_TRUE(checkBoxOf(dialog)->isChecked());
                       press(Qt::Key_Return);
                   },
                   true},
        DialogCase{"AboutReturn", about, false, [](QDialog*) { press(Qt::Key_Return); }, false},
        DialogCase{"MissingManualReturn", missingManual, true,
                   [](QDialog*) { press(Qt::Key_Return); }, false}),
    [](const testing::TestParamInfo<DialogCase>& info) { return info.param.name; });

// Some themes' key schemes have no Quit sequence; Ctrl+Q works under every one.
TEST(Menu, CtrlQQuits) {
    if (themeMissing())
        GTEST_SKIP() << "platform theme not installed";
    RecordingResources resources;
    MainFrame frame;
    frame.show();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    QAction* quit = desktop_test::quitAction(frame.menuBar());
    ASSERT_NE(quit, nullptr);
    QSignalSpy triggered(quit, &QAction::triggered);
    QTest::keyClick(&frame, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(triggered.count(), 1);
}

} // namespace
