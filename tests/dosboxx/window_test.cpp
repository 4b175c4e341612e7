// The window with the real script and the real DOSBox-X on a screen of its own (run under
// Xvfb): Start opens a DOSBox-X window with the stand-in game, the buttons come back when the
// game ends, and Stop ends it during the game.
#include "emulator_control/process_probe.h"
#include "emulator_control/settings/settings_store.h"
#include "main_window/view_controller.h"
#include "platform/bundle.h"
#include "platform/system_info.h"
#include "tests/main_window/window_fixture.h"
#include "tests/support/files.h"
#include "tests/support/temp_home.h"

#include <QProcess>
#include <QPushButton>

using emulator_control::SettingsStore;
using window_test::waitUntil;

namespace {

// The titles of every window on the screen, as xwininfo prints them.
QByteArray windowTree() {
    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
    if (!xwininfo.waitForFinished(10000))
        return {};
    return xwininfo.readAllStandardOutput();
}

// DOSBox-X names the program it runs in its title: "DOSBox-X 2025.02.01: LASTOR - ...".
bool gameWindowShown() {
    const QByteArray tree = windowTree();
    return tree.contains("\"DOSBox-X ") && tree.contains(": LASTOR ");
}

bool noDosboxWindow() {
    return !windowTree().contains("\"DOSBox-X ");
}

class DosboxXWindow : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(qgetenv("DISPLAY").isEmpty()) << "needs a screen: run under Xvfb";
        qunsetenv("SDL_VIDEODRIVER");
        qputenv("SDL_AUDIODRIVER", "dummy");
        platform::Bundle::main().setResourcePath(test_support::buildDir() + "/share/derlastor");
        SettingsStore::standard().setObject("0", "Variante");
        SettingsStore::standard().setObject("1", "Soundausgabe");
        SettingsStore::standard().setObject("1", "Shader");
    }
    void TearDown() override {
        ViewController controller;
        controller.syncShellExec(controller.scriptPath, {"stoppen"});
    }

    // The real DOSBox-X with its own configuration, not the classic fallback.
    static bool dosboxXListed() {
        return emulator_control::isProcessRunning(
            "dosbox-x --conf " + platform::applicationDataFolder() + "/dosbox-x.conf");
    }
    static bool atRest(const ViewController& c) {
        return !c.button_starten->isHidden() && c.button_stoppen->isHidden();
    }
};

TEST_F(DosboxXWindow, StartOpensItsWindowAndTheButtonsComeBackWhenTheGameEnds) {
    ViewController controller;
    window_test::startUp(controller);
    controller.button_starten->click();
    ASSERT_TRUE(waitUntil(gameWindowShown, 60000));
    EXPECT_TRUE(dosboxXListed());
    EXPECT_FALSE(atRest(controller));

    // The stand-in game ends by itself after about five seconds, and DOSBox-X with it.
    ASSERT_TRUE(waitUntil([&] { return atRest(controller); }, 60000));
    EXPECT_FALSE(dosboxXListed());
    EXPECT_TRUE(waitUntil(noDosboxWindow, 30000));
    EXPECT_EQ(test_support::readFile(platform::applicationDataFolder() + "/classic/LASTOR.CFG"),
              QByteArray("FM 220"));
}

TEST_F(DosboxXWindow, StopDuringTheGameEndsIt) {
    ViewController controller;
    window_test::startUp(controller);
    controller.button_starten->click();
    ASSERT_TRUE(waitUntil(gameWindowShown, 60000));
    window_test::waitPastDoubleClick();

    controller.button_stoppen->click();
    // "stoppen" runs in the background; the window goes on meanwhile.
    EXPECT_TRUE(waitUntil([] { return !dosboxXListed(); }, 30000));
    EXPECT_TRUE(waitUntil([&] { return atRest(controller); }, 30000));
    EXPECT_TRUE(waitUntil(noDosboxWindow, 30000));
}

} // namespace
