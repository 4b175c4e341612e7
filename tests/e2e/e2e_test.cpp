// A whole game session: the window presses Start, the real control script starts the real
// emulator, SOUNDCFG inside it rewrites LASTOR.CFG, the stand-in game ends, the buttons come
// back. The emulator is whatever the script finds (scripts/test puts a real DOSBox-X first).
#include "app_shell/launched_app.h"
#include "emulator_control/process_probe.h"
#include "emulator_control/settings/settings_store.h"
#include "main_window/view_controller.h"
#include "platform/bundle.h"
#include "platform/system_info.h"
#include "tests/main_window/window_fixture.h"
#include "tests/support/files.h"
#include "tests/support/temp_home.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <memory>

using emulator_control::SettingsStore;
using window_test::AlertAnswerer;
using window_test::waitUntil;

namespace {

class GameSession : public testing::Test {
protected:
    void SetUp() override {
        qputenv("SDL_VIDEODRIVER", "dummy");
        qputenv("SDL_AUDIODRIVER", "dummy");
        platform::Bundle::main().setResourcePath(test_support::buildDir() + "/share/derlastor");
        SettingsStore::standard().setObject("0", "Variante");
        SettingsStore::standard().setObject("3", "Soundausgabe");
    }
    void TearDown() override {
        // Never leave an emulator behind, whatever failed.
        ViewController controller;
        controller.syncShellExec(controller.scriptPath, {"stoppen"});
    }

    static QString gameFolder() { return platform::applicationDataFolder() + "/classic"; }
    static bool emulatorListed() {
        return emulator_control::isProcessRunning("dosbox-x --conf " +
                                                  platform::applicationDataFolder());
    }
    static bool atRest(const ViewController& c) {
        return !c.button_starten->isHidden() && c.button_stoppen->isHidden();
    }
    static bool running(const ViewController& c) {
        return c.button_starten->isHidden() && !c.button_stoppen->isHidden();
    }

    AlertAnswerer answerer;
};

TEST_F(GameSession, StartPlaysTheGameWithTheChosenSoundAndTheButtonsComeBack) {
    ViewController controller;
    window_test::startUp(controller);
    ASSERT_FALSE(controller.scriptPath.isEmpty());
    ASSERT_EQ(test_support::readFile(gameFolder() + "/LASTOR.CFG"), QByteArray("NULL "));

    controller.button_starten->click();
    EXPECT_TRUE(running(controller));
    ASSERT_TRUE(waitUntil([] { return emulatorListed(); }, 30000));
    EXPECT_TRUE(running(controller));

    // The stand-in game ends by itself after a few seconds, and the emulator with it.
    ASSERT_TRUE(waitUntil([&] { return atRest(controller); }, 60000));
    EXPECT_FALSE(emulatorListed());
    EXPECT_EQ(test_support::readFile(gameFolder() + "/config.dat"), QByteArray("03\r\n"));
    EXPECT_EQ(test_support::readFile(gameFolder() + "/LASTOR.CFG"), QByteArray("ROLAND 330"));
}

TEST_F(GameSession, StopEndsTheEmulatorAndTheButtonsComeBack) {
    ViewController controller;
    window_test::startUp(controller);
    controller.button_starten->click();
    ASSERT_TRUE(waitUntil([] { return emulatorListed(); }, 30000));

    window_test::waitPastDoubleClick();
    controller.button_stoppen->click();
    // "stoppen" runs in the background; the window goes on meanwhile.
    EXPECT_TRUE(waitUntil([] { return !emulatorListed(); }, 30000));
    ASSERT_TRUE(waitUntil([&] { return atRest(controller); }, 30000));
}

TEST_F(GameSession, QuittingDuringASessionLeavesNoEmulatorBehind) {
    auto launched = std::make_unique<LaunchedApp>(*qApp);
    ViewController* controller = launched->frame.viewController();
    ASSERT_TRUE(waitUntil([controller] { return controller->button_starten->isEnabled(); }));

    controller->button_starten->click();
    ASSERT_TRUE(waitUntil([] { return emulatorListed(); }, 30000));
    QTimer::singleShot(0, &launched->frame, &QWidget::close);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(emulatorListed());
    launched.reset();
}

} // namespace
