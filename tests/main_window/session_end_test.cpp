// How a game ended, as the window tells it: the real control script starts a stand-in
// emulator that crashes, ends with an error status, quits or is stopped, and the window says
// so (with the log's place) only for the crash and the error status.
#include "emulator_control/process_probe.h"
#include "main_window/session/session_end.h"
#include "main_window/view_controller.h"
#include "platform/bundle.h"
#include "platform/system_info.h"
#include "tests/main_window/window_fixture.h"
#include "tests/support/files.h"
#include "tests/support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

#include <sys/stat.h>
#include <unistd.h>

using emulator_control::parseSessionEnd;
using emulator_control::SessionEnd;
using window_test::AlertAnswerer;
using window_test::waitUntil;

namespace {

TEST(SessionEndNote, ReadsWhatTheScriptWritesAndNothingElse) {
    using Kind = SessionEnd::Kind;
    const struct {
        QByteArray note;
        SessionEnd end;
    } cases[] = {
        {"running 4711\n", {Kind::Running, 0}},
        {"ended 4711 0\n", {Kind::Normal, 0}},
        {"ended 4711 139\n", {Kind::Crashed, 11}},
        {"ended 4711 137\n", {Kind::Crashed, 9}},
        {"ended 4711 3\n", {Kind::Failed, 3}},
        {"ended 4711 128\n", {Kind::Failed, 128}},
        {"ended 4711 255\n", {Kind::Failed, 255}},
        {"stopped 4711 143\n", {Kind::Stopped, 143}},
        {"stopped 4711 0\n", {Kind::Stopped, 0}},
        // Anything else says nothing.
        {"", {}},
        {"ended 4711 139", {}},
        {"ended 4711 139\n\n", {}},
        {"ended 4711 139\nended 4711 0\n", {}},
        {"ended 4711 256\n", {}},
        {"ended 4711 -1\n", {}},
        {"ended 4711 +3\n", {}},
        {"ended  4711 3\n", {}},
        {"ended 4711\n", {}},
        {"crashed 4711 139\n", {}},
        {"running\n", {}},
        {"ended 4711 99999999999\n", {}},
        {QByteArray(100, 'x') + '\n', {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseSessionEnd(c.note), c.end) << c.note.toStdString();
}

TEST(SessionEndNote, IsReadOnlyAsAPlainFileOfTheUsers) {
    const QString folder = QDir::tempPath() + "/session-end-" + QString::number(getpid());
    QDir().mkpath(folder);
    const QString note = folder + "/dosbox-x.end";
    test_support::writeFile(folder + "/elsewhere", "ended 1 139\n");
    ASSERT_TRUE(QFile::link(folder + "/elsewhere", note));
    EXPECT_EQ(emulator_control::readSessionEnd(folder), SessionEnd{});
    QFile::remove(note);
    // A FIFO must not block the watcher.
    ASSERT_EQ(mkfifo(QFile::encodeName(note).constData(), 0600), 0);
    EXPECT_EQ(emulator_control::readSessionEnd(folder), SessionEnd{});
    QFile::remove(note);
    test_support::writeFile(note, "ended 1 139\n");
    EXPECT_EQ(emulator_control::readSessionEnd(folder),
              (SessionEnd{SessionEnd::Kind::Crashed, 11}));
    QDir(folder).removeRecursively();
}

class GameEnd : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The stand-in, first on the PATH the script gets, as the only dosbox-x.
        const QString bin = QDir::tempPath() + "/standin-bin-" + QString::number(getpid());
        record = QDir::tempPath() + "/standin-record-" + QString::number(getpid());
        QDir().mkpath(bin);
        QDir().mkpath(record);
        QFile::remove(bin + "/dosbox-x");
        ASSERT_TRUE(QFile::copy(test_support::sourceDir() + "/tests/script/standin-dosbox-x",
                                bin + "/dosbox-x"));
        qputenv("PATH", (bin + ":" + qEnvironmentVariable("PATH")).toLocal8Bit());
        qputenv("STANDIN_RECORD", record.toLocal8Bit());
        platform::Bundle::main().setResourcePath(test_support::buildDir() + "/share/derlastor");
    }
    void TearDown() override {
        ViewController controller;
        controller.syncShellExec(controller.scriptPath, {"stoppen"});
    }

    static bool atRest(const ViewController& c) {
        return !c.button_starten->isHidden() && c.button_stoppen->isHidden();
    }
    // How many emulators "starten" has seen start, by the log.
    static qsizetype startsLogged() {
        QFile log(platform::applicationDataFolder() + "/script.log");
        return log.open(QIODevice::ReadOnly) ? log.readAll().count(" gestartet: ") : 0;
    }
    // Plays one game that ends as `end` says (the stand-in's end file), or by Stop; returns
    // what the boxes the window showed at its end said.
    QStringList playUntilTheEnd(const QByteArray& end, bool stop) {
        test_support::writeFile(record + "/end", end + '\n');
        QFile::remove(record + "/go");
        ViewController controller;
        window_test::startUp(controller);
        answerer.seen.clear();
        const qsizetype startsBefore = startsLogged();
        controller.button_starten->click();
        const QString listed = emulator_control::ownEmulatorListing();
        EXPECT_TRUE(waitUntil([&] { return controller.isProcessRunning(listed); }, 30000));
        // Let go once "starten" has seen the game start, at any speed of the machine.
        EXPECT_TRUE(waitUntil([&] { return startsLogged() > startsBefore; }, 30000));
        test_support::writeFile(record + "/go", "");
        if (stop) {
            window_test::waitPastDoubleClick();
            controller.button_stoppen->click();
        }
        EXPECT_TRUE(waitUntil([&] { return atRest(controller); }, 60000));
        // The box opens with the buttons' change; the answerer looks at it every 10 ms.
        waitUntil([&] { return !answerer.seen.empty(); }, 1000);
        QStringList told;
        for (const auto& seen : answerer.seen)
            told << seen.text;
        return told;
    }

    static inline QString record;
    AlertAnswerer answerer;
};

TEST_F(GameEnd, ACrashOrAnErrorStatusIsToldWithTheLogsPlace) {
    const QString log = platform::applicationDataFolder() + "/script.log";
    const struct {
        QByteArray end;
        bool stop;
        QStringList told;
    } cases[] = {
        {"segv",
         false,
         {"Das Spiel ist unerwartet beendet worden: Der Emulator ist abgestürzt (Signal 11). "
          "Starten Sie das Spiel noch einmal. Das Protokoll liegt in " +
          log + "."}},
        {"3",
         false,
         {"Das Spiel ist unerwartet beendet worden: Der Emulator hat sich mit dem Status 3 "
          "beendet. Starten Sie das Spiel noch einmal. Das Protokoll liegt in " +
          log + "."}},
        // A game that quits, and one the player stops, say nothing.
        {"0", false, {}},
        {"wait", true, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(playUntilTheEnd(c.end, c.stop), c.told) << c.end.toStdString();
}

} // namespace
