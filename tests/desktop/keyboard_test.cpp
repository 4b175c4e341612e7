// The launcher by keyboard alone, with key events sent to the real, active window: mnemonics
// reach every field and menu item, Return starts and ends the game but only picks an item in an
// open list, and the focus stays on the session button while Start and Stop trade places. Run
// under each platform theme a player may have (QT_QPA_PLATFORMTHEME; tests/desktop/CMakeLists).

#include "app_shell/main_frame.h"
#include "main_window/view_controller.h"
#include "tests/desktop/desktop_support.h"
#include "tests/main_window/window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using window_test::AlertAnswerer;
using window_test::RecordingResources;
using window_test::waitUntil;

namespace {

class Keyboard : public testing::Test {
protected:
    void SetUp() override {
        if (desktop_test::themeMissing())
            GTEST_SKIP() << "platform theme " << qgetenv("QT_QPA_PLATFORMTHEME").toStdString()
                         << " not installed";
        // The cases share one settings file when they run in one process (under a theme):
        // none may leave the Zenit edition, and with it the hint, to the next.
        window_test::store("Variante", "0");
        window_test::startUp(*frame.viewController());
        frame.show();
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    }
    // A session a failed case left running would hold the window's watcher at its end.
    void TearDown() override { resources.endEmulator(); }
    ViewController* controller() { return frame.viewController(); }
    QString focused() const {
        QWidget* widget = QApplication::focusWidget();
        return widget ? widget->objectName() : QString();
    }
    bool atRest() {
        return !controller()->button_starten->isHidden() &&
               controller()->button_stoppen->isHidden();
    }
    bool running() {
        return controller()->button_starten->isHidden() &&
               !controller()->button_stoppen->isHidden();
    }

    // Tab, as often as it takes, until `target` has the focus.
    static bool tabTo(QWidget* target) {
        for (int i = 0; i < 40 && QApplication::focusWidget() != target; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        return QApplication::focusWidget() == target;
    }

    RecordingResources resources;
    AlertAnswerer answerer{&resources};
    MainFrame frame;
};

struct MnemonicCase {
    char key;
    const char* field;
};

TEST_F(Keyboard, EveryFieldLabelsMnemonicFocusesItsField) {
    const MnemonicCase cases[] = {{'e', "variante"}, {'a', "aufloesung"},   {'s', "darstellung"},
                                  {'h', "shader"},   {'o', "soundausgabe"}, {'r', "mt32_oeffnen"}};
    for (const MnemonicCase& c : cases) {
        QTest::keyClick(&frame, c.key, Qt::AltModifier);
        EXPECT_EQ(focused(), c.field) << "Alt+" << c.key;
    }
    // With the Zenit edition, the label leads to the pop-up that is shown.
    auto* edition = controller()->findChild<QComboBox*>("variante");
    const int zenit = edition->findData("2");
    edition->setCurrentIndex(zenit);
    emit edition->activated(zenit);
    QTest::keyClick(&frame, 'o', Qt::AltModifier);
    EXPECT_EQ(focused(), "soundausgabe_zenit");
}

TEST_F(Keyboard, TheMenuOpensByItsMnemonicAndEachItemHasItsOwn) {
    QTest::keyClick(&frame, 'd', Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QList<QKeySequence> keys;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        const QKeySequence key = QKeySequence::mnemonic(action->text());
        EXPECT_FALSE(key.isEmpty()) << action->text().toStdString();
        EXPECT_FALSE(keys.contains(key)) << action->text().toStdString();
        keys << key;
    }
    QTest::sendKeyEvent(QTest::Click, menu, Qt::Key_Udiaeresis, QStringLiteral("ü"),
                        Qt::NoModifier);
    QDialog* about = frame.aboutWindow();
    ASSERT_TRUE(waitUntil([about] { return about->isVisible(); }));
    // Escape closes it again.
    ASSERT_TRUE(QTest::qWaitForWindowActive(about));
    QTest::keyClick(about, Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([about] { return !about->isVisible(); }));
}

TEST_F(Keyboard, FocusGoesToStopAfterAKeyboardStartAndBackWhenTheGameEnds) {
    resources.letEmulatorRun();
    controller()->button_starten->setFocus(Qt::TabFocusReason);
    QTest::keyClick(controller()->button_starten, Qt::Key_Space);
    ASSERT_TRUE(running());
    EXPECT_EQ(focused(), "button_stoppen");
    EXPECT_TRUE(controller()->button_stoppen->isDefault());
    ASSERT_TRUE(waitUntil([] { return RecordingResources::emulatorListed(); }));

    resources.endEmulator();
    ASSERT_TRUE(waitUntil([this] { return atRest(); }, 60000));
    EXPECT_EQ(focused(), "button_starten");
    EXPECT_TRUE(controller()->button_starten->isDefault());
}

TEST_F(Keyboard, ReturnTriggersTheShownSessionButtonFromAnyField) {
    resources.letEmulatorRun();
    controller()->aufloesung->setFocus(Qt::TabFocusReason);
    QTest::keyClick(controller()->aufloesung, Qt::Key_Return);
    // GTK's pop-ups open their list on Return: the pop-up uses the key, and the game waits.
    if (qgetenv("QT_QPA_PLATFORMTHEME") == "gtk3") {
        EXPECT_NE(QApplication::activePopupWidget(), nullptr);
        EXPECT_TRUE(atRest());
        return;
    }
    ASSERT_TRUE(running());
    ASSERT_TRUE(waitUntil([] { return RecordingResources::emulatorListed(); }));
    EXPECT_EQ(focused(), "aufloesung");

    window_test::waitPastDoubleClick();
    QTest::keyClick(controller()->aufloesung, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(waitUntil([this] { return resources.words().contains("stoppen"); }));
    EXPECT_TRUE(waitUntil([this] { return atRest(); }, 60000));
}

struct OpenListCase {
    const char* name;
    char mnemonic;
    const char* popUp;
    Qt::Key key;
    bool during_game;
};

void PrintTo(const OpenListCase& c, std::ostream* os) {
    *os << c.name;
}

class OpenList : public Keyboard, public testing::WithParamInterface<OpenListCase> {};

// The key that closes an open list picks its item and does nothing else: no game starts, and
// a running one goes on.
TEST_P(OpenList, ReturnOnlyPicksTheItem) {
    const OpenListCase& c = GetParam();
    if (c.during_game) {
        resources.letEmulatorRun();
        controller()->button_starten->click();
        ASSERT_TRUE(waitUntil([] { return RecordingResources::emulatorListed(); }));
        window_test::waitPastDoubleClick();
    }
    const QString unwanted = c.during_game ? "stoppen" : "starten";
    const qsizetype wordsBefore = resources.words().count(unwanted);
    QTest::keyClick(&frame, c.mnemonic, Qt::AltModifier);
    auto* popUp = controller()->findChild<QComboBox*>(c.popUp);
    ASSERT_EQ(QApplication::focusWidget(), popUp);
    const int before = popUp->currentIndex();
    QTest::keyClick(popUp, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
    QWidget* list = QApplication::activePopupWidget()->focusWidget();
    ASSERT_NE(list, nullptr);
    // Towards the other end of the list, so that the item changes wherever it started.
    QTest::keyClick(list, before == 0 ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(list, c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
    EXPECT_NE(popUp->currentIndex(), before);
    // Long enough for a start or stop that a stray click would begin to show.
    QTest::qWait(300);
    EXPECT_EQ(c.during_game ? running() : atRest(), true);
    EXPECT_EQ(resources.words().count(unwanted), wordsBefore);
    if (c.during_game) {
        EXPECT_TRUE(RecordingResources::emulatorListed());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, OpenList,
    testing::Values(OpenListCase{"EditionReturn", 'e', "variante", Qt::Key_Return, false},
                    OpenListCase{"EditionEnter", 'e', "variante", Qt::Key_Enter, false},
                    OpenListCase{"ResolutionReturnInGame", 'a', "aufloesung", Qt::Key_Return, true},
                    OpenListCase{"SoundEnterInGame", 'o', "soundausgabe", Qt::Key_Enter, true}),
    [](const testing::TestParamInfo<OpenListCase>& info) { return info.param.name; });

// A whole game by keys alone: Tab to Start and Return, every setting changes through its list
// while the game goes on, Tab to Stop and Return, Ctrl+Q quits.
TEST_F(Keyboard, AGameFromTheLaunchToTheQuit) {
    // Offscreen, a list that closes takes the window's activation along, late; a real X
    // screen hands it back (keyboard_*).
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "needs a real screen";
    resources.letEmulatorRun();
    ASSERT_TRUE(tabTo(controller()->button_starten));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(running());
    ASSERT_TRUE(waitUntil([] { return RecordingResources::emulatorListed(); }));
    window_test::waitPastDoubleClick();

    // The resolution before the display mode, which may switch it off.
    const MnemonicCase settings[] = {{'a', "aufloesung"}, {'s', "darstellung"},
                                     {'h', "shader"},     {'o', "soundausgabe"},
                                     {'e', "variante"},   {'o', "soundausgabe_zenit"}};
    for (const MnemonicCase& c : settings) {
        QTest::keyClick(&frame, c.key, Qt::AltModifier);
        auto* popUp = controller()->findChild<QComboBox*>(c.field);
        ASSERT_EQ(QApplication::focusWidget(), popUp) << c.field;
        const int before = popUp->currentIndex();
        QTest::keyClick(popUp, Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
        QWidget* list = QApplication::activePopupWidget()->focusWidget();
        ASSERT_NE(list, nullptr) << c.field;
        QTest::keyClick(list, before == 0 ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
        EXPECT_NE(popUp->currentIndex(), before) << c.field;
        EXPECT_TRUE(running()) << c.field;
        // The window is active again once the list has gone, with the focus on the pop-up.
        desktop_test::settle();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame)) << c.field;
        EXPECT_TRUE(waitUntil([popUp] { return QApplication::focusWidget() == popUp; })) << c.field;
    }
    window_test::waitForScript(*controller());
    EXPECT_FALSE(resources.words().contains("stoppen"));
    EXPECT_TRUE(RecordingResources::emulatorListed());

    ASSERT_TRUE(tabTo(controller()->button_stoppen));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(waitUntil([this] { return resources.words().contains("stoppen"); }));
    ASSERT_TRUE(waitUntil([this] { return atRest(); }, 60000));

    QAction* quit = desktop_test::quitAction(frame.menuBar());
    ASSERT_NE(quit, nullptr);
    QSignalSpy quitAsked(quit, &QAction::triggered);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quitAsked.count(), 1);
}

// A focused button takes Return itself instead of starting the game.
TEST_F(Keyboard, ReturnOnAFocusedButtonPressesThatButton) {
    auto* manual = controller()->findChild<QPushButton*>("handbuch");
    manual->setFocus(Qt::TabFocusReason);
    QSignalSpy pressed(manual, &QPushButton::clicked);
    QTest::keyClick(manual, Qt::Key_Return);
    EXPECT_EQ(pressed.count(), 1);
    QTest::qWait(300);
    EXPECT_TRUE(atRest());
    EXPECT_FALSE(resources.words().contains("starten"));
}

} // namespace
