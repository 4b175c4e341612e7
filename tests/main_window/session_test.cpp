#include "emulator_control/process_probe.h"
#include "emulator_control/settings/settings_store.h"
#include "main_window/view_controller.h"
#include "platform/system_info.h"
#include "tests/main_window/window_fixture.h"
#include "tests/support/files.h"
#include "tests/support/foreign_user.h"
#include "tests/support/temp_home.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyleHints>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

#include <sys/stat.h>

using emulator_control::SettingsStore;
using window_test::AlertAnswerer;
using window_test::RecordingResources;
using window_test::waitUntil;

namespace {

class Session : public testing::Test {
protected:
    void SetUp() override { window_test::startUp(*controller); }
    bool atRest() const {
        return !controller->button_starten->isHidden() && controller->button_stoppen->isHidden();
    }
    bool running() const {
        return controller->button_starten->isHidden() && !controller->button_stoppen->isHidden();
    }
    bool emulatorListed() const { return RecordingResources::emulatorListed(); }
    // The real control script leaves the notes a start gives, from the files and settings as
    // they are, as any word of the window's would.
    static void noteWhatAStartTells() {
        QProcess script;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DERLASTOR_LANGUAGE", "de");
        script.setProcessEnvironment(environment);
        script.start("/bin/bash", {test_support::sourceDir() + "/resources/script/script.command",
                                   "_soundausgabe"});
        ASSERT_TRUE(script.waitForFinished(60000));
    }
    // Bounded, so that a session that never ends fails the test rather than hanging it.
    bool waitForRest() {
        return waitUntil([this] { return atRest(); }, 60000);
    }

    RecordingResources resources;
    AlertAnswerer answerer{&resources};
    std::unique_ptr<ViewController> controller = std::make_unique<ViewController>();
};

TEST_F(Session, ButtonsFollowTheEmulatorsLife) {
    ASSERT_TRUE(atRest());
    resources.letEmulatorRun();
    controller->button_starten->click();
    EXPECT_TRUE(running());
    ASSERT_TRUE(waitUntil([this] { return resources.words().contains("starten"); }));
    ASSERT_TRUE(waitUntil([this] { return emulatorListed(); }));
    // The window stays usable while the watcher waits.
    controller->aufloesung_(nullptr);
    waitUntil([] { return false; }, 1500);
    EXPECT_TRUE(running());

    resources.endEmulator();
    ASSERT_TRUE(waitForRest());
    EXPECT_TRUE(answerer.seen.empty());
    EXPECT_EQ(resources.words(), (QStringList{"initial", "starten", "_aufloesung"}));
}

// Another game's or another user's emulator in the listing is none of this session's.
TEST_F(Session, AForeignEmulatorDoesNotHoldTheSession) {
    QProcess foreign;
    foreign.start("/bin/bash", {"-c", "exec -a 'x dosbox-x --conf y' sleep 120"});
    ASSERT_TRUE(foreign.waitForStarted());
    ASSERT_TRUE(
        waitUntil([] { return emulator_control::isProcessRunning("x dosbox-x --conf y"); }));
    resources.letEmulatorRun();
    controller->button_starten->click();
    ASSERT_TRUE(waitUntil([this] { return emulatorListed(); }));
    resources.endEmulator();
    EXPECT_TRUE(waitForRest());
    foreign.kill();
    foreign.waitForFinished();
}

TEST_F(Session, StopEndsTheEmulatorAndTheWatcherRestoresTheButtons) {
    resources.letEmulatorRun();
    controller->button_starten->click();
    ASSERT_TRUE(waitUntil([this] { return emulatorListed(); }));
    window_test::waitPastDoubleClick();
    controller->button_stoppen->click();
    EXPECT_TRUE(running()); // stoppen leaves the buttons to the watcher
    ASSERT_TRUE(waitForRest());
    EXPECT_EQ(resources.words(), (QStringList{"initial", "starten", "stoppen"}));
}

// A launcher killed during a game leaves the game running; the next window finds it by the
// script's pid file and its listing, and watches it as its own session.
TEST(SessionAtStart, AGameOfOursStillRunningIsWatched) {
    RecordingResources resources;
    QProcess game;
    game.start("/bin/bash", {"-c", "exec -a \"$0\" sleep 120",
                             emulator_control::ownEmulatorListing() + "dosbox-x.conf"});
    ASSERT_TRUE(game.waitForStarted());
    test_support::writeFile(platform::applicationDataFolder() + "/dosbox-x.pid",
                            QByteArray::number(game.processId()) + '\n');
    ASSERT_TRUE(waitUntil([] { return RecordingResources::emulatorListed(); }));

    ViewController controller;
    window_test::startUp(controller);
    EXPECT_TRUE(controller.button_starten->isHidden());
    EXPECT_FALSE(controller.button_stoppen->isHidden());
    game.kill();
    game.waitForFinished();
    EXPECT_TRUE(waitUntil([&] { return !controller.button_starten->isHidden(); }));
    EXPECT_TRUE(controller.button_stoppen->isHidden());
    EXPECT_EQ(resources.words(), QStringList{"initial"}) << "no word of its own";
    QFile::remove(platform::applicationDataFolder() + "/dosbox-x.pid");
}

// Only our own recorded emulator counts: a pid file naming another process, or a FIFO in
// its place, leaves the window at rest and does not hold up its start-up.
TEST(SessionAtStart, AStrangePidFileLeavesTheWindowAtRest) {
    RecordingResources resources;
    const QString pidFile = platform::applicationDataFolder() + "/dosbox-x.pid";
    QProcess other;
    other.start("/bin/bash", {"-c", "exec sleep 120"});
    ASSERT_TRUE(other.waitForStarted());
    for (const std::function<void()>& prepare : std::vector<std::function<void()>>{
             [&] { test_support::writeFile(pidFile, QByteArray::number(other.processId())); },
             [&] { ASSERT_EQ(mkfifo(QFile::encodeName(pidFile).constData(), 0600), 0); }}) {
        QFile::remove(pidFile);
        prepare();
        ViewController controller;
        window_test::startUp(controller);
        EXPECT_FALSE(controller.button_starten->isHidden());
        EXPECT_TRUE(controller.button_stoppen->isHidden());
    }
    QFile::remove(pidFile);
    other.kill();
    other.waitForFinished();
}

// Another user's process named like our emulator, with our data folder and named by the pid
// file, neither shows the window as playing nor keeps our ended game's session open.
TEST(SessionAtStart, AnotherUsersEmulatorNamedLikeOursHoldsNothing) {
    if (const QString why = test_support::ForeignProcess::unavailableBecause(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    RecordingResources resources;
    const QString pidFile = platform::applicationDataFolder() + "/dosbox-x.pid";
    test_support::ForeignProcess foreign(
        (emulator_control::ownEmulatorListing() + "dosbox-x.conf").toUtf8());
    ASSERT_GT(foreign.pid(), 0);
    test_support::writeFile(pidFile, QByteArray::number(foreign.pid()) + '\n');
    ASSERT_TRUE(waitUntil([&] {
        return QFile::exists("/proc/" + QString::number(foreign.pid()) + "/cmdline") &&
               test_support::readFile("/proc/" + QString::number(foreign.pid()) + "/cmdline")
                   .startsWith(emulator_control::ownEmulatorListing().toUtf8());
    }));

    ViewController controller;
    window_test::startUp(controller);
    EXPECT_FALSE(controller.button_starten->isHidden());
    EXPECT_TRUE(controller.button_stoppen->isHidden());

    resources.letEmulatorRun();
    controller.button_starten->click();
    ASSERT_TRUE(waitUntil([] { return RecordingResources::emulatorListed(); }));
    resources.endEmulator();
    EXPECT_TRUE(waitUntil([&] { return !controller.button_starten->isHidden(); }, 60000));
    QFile::remove(pidFile);
}

TEST_F(Session, AScriptThatStartsNothingEndsTheSessionAtOnce) {
    controller->button_starten->click();
    EXPECT_TRUE(running());
    ASSERT_TRUE(waitForRest());
    EXPECT_EQ(resources.words(), (QStringList{"initial", "starten"}));
}

// What the window's last ROM check found, said before the game starts (a box after it would
// open behind the game): only with the MT-32 chosen, for the edition chosen, and DOSBox-X.
TEST_F(Session, SilentMt32IsToldBeforeTheStart) {
    const QString data = platform::applicationDataFolder();
    const QString reason = "Das PCM-ROM fehlt (zum Steuer-ROM MT-32 1.07).";
    test_support::writeFile(data + "/mt32.state", "unvollständig\t" + reason.toUtf8() + '\n');
    window_test::store("ShouldShowAlert", false);
    const struct {
        const char* variante;
        const char* classicSound;
        const char* zenitSound;
        const char* emulator;
        bool told;
    } cases[] = {
        {"0", "3", "1", "dosbox-x\n", true},  {"2", "1", "3", "dosbox-x\n", true},
        {"2", "3", "1", "dosbox-x\n", false}, {"0", "1", "3", "dosbox-x\n", false},
        {"0", "3", "1", "dosbox\n", false},   {"0", "3", "1", "none\n", false},
    };
    for (const auto& c : cases) {
        test_support::writeFile(data + "/emulator", c.emulator);
        window_test::store("Soundausgabe", c.classicSound);
        window_test::store("SoundausgabeZenit", c.zenitSound);
        noteWhatAStartTells();
        // The edition changes without a word.
        window_test::store("Variante", c.variante);
        answerer.seen.clear();
        const qsizetype before = resources.words().size();
        controller->button_starten->click();
        ASSERT_TRUE(waitForRest());
        // Classic DOSBox has a box of its own (FallbackIsToldBeforeTheStart).
        std::erase_if(answerer.seen, [](const window_test::AlertAnswerer::Seen& seen) {
            return seen.text.startsWith("DOSBox-X wurde nicht gefunden");
        });
        ASSERT_EQ(answerer.seen.size(), c.told ? 1u : 0u) << c.variante << c.emulator;
        if (c.told) {
            EXPECT_EQ(answerer.seen[0].text, "Die MT-32-Musik bleibt stumm: " + reason);
            EXPECT_EQ(answerer.seen[0].wordsBefore.size(), before) << "before its starten";
        }
        // The script hears what was said, so it does not say it again.
        EXPECT_EQ(resources.environmentSeenBy("starten").contains(
                      "DERLASTOR_MT32_GEMELDET=" + reason.toUtf8() + '\n'),
                  c.told)
            << c.variante << c.emulator;
        window_test::waitPastDoubleClick();
    }
}

// Classic DOSBox in DOSBox-X's place, said before the start when the choices need what it
// lacks; the script is handed the very words, so that it says them only when it found others.
TEST_F(Session, FallbackIsToldBeforeTheStart) {
    const QString data = platform::applicationDataFolder();
    window_test::store("ShouldShowAlert", false);
    const QString shader = "keinen Shader";
    const QString midi = "keine MT-32-Emulation, die Musik geht an das MIDI-Gerät des Systems";
    const struct {
        const char* emulator;
        const char* variante;
        const char* shader;
        const char* zenitSound;
        QString lacking;
        const char* handedOn;
    } cases[] = {
        {"dosbox\n", "0", "1", "3", shader, "lacks_shader"},
        {"dosbox\n", "2", "0", "3", midi, "lacks_mt32"},
        {"dosbox\n", "2", "1", "3", shader + " und " + midi, "lacks_both"},
        {"dosbox\n", "0", "0", "3", {}, ""},
        {"dosbox-x\n", "2", "1", "3", {}, ""},
        {"none\n", "2", "1", "3", {}, ""},
    };
    for (const auto& c : cases) {
        test_support::writeFile(data + "/emulator", c.emulator);
        window_test::store("Shader", c.shader);
        window_test::store("Soundausgabe", "1");
        window_test::store("SoundausgabeZenit", c.zenitSound);
        noteWhatAStartTells();
        window_test::store("Variante", c.variante);
        answerer.seen.clear();
        const qsizetype before = resources.words().size();
        controller->button_starten->click();
        ASSERT_TRUE(waitForRest());
        // Handed to that run alone, never to the launcher's own environment.
        const QByteArray seen = resources.environmentSeenBy("starten");
        if (*c.handedOn)
            EXPECT_TRUE(
                seen.contains(QByteArray("DERLASTOR_FALLBACK_GEMELDET=") + c.handedOn + '\n'))
                << c.emulator << c.variante << c.shader << seen.toStdString();
        else
            EXPECT_FALSE(seen.contains("DERLASTOR_FALLBACK_GEMELDET"))
                << c.emulator << c.variante << c.shader;
        EXPECT_TRUE(seen.contains("DERLASTOR_SCREEN=")) << seen.toStdString();
        EXPECT_FALSE(qEnvironmentVariableIsSet("DERLASTOR_FALLBACK_GEMELDET"));
        ASSERT_EQ(answerer.seen.size(), c.lacking.isEmpty() ? 0u : 1u) << c.emulator << c.shader;
        if (!c.lacking.isEmpty()) {
            EXPECT_EQ(answerer.seen[0].text,
                      "DOSBox-X wurde nicht gefunden, das Spiel startet im klassischen DOSBox. "
                      "Dort gibt es " +
                          c.lacking +
                          ". Installieren Sie DOSBox-X für alle gewählten Einstellungen: ab Debian "
                          "13 das "
                          "Paket dosbox-x, sonst das Flatpak com.dosbox_x.DOSBox-X von Flathub.");
            EXPECT_EQ(answerer.seen[0].wordsBefore.size(), before) << "before its starten";
        }
        window_test::waitPastDoubleClick();
    }
}

// The notes are the script's alone: a file it does not write in their place says nothing, and
// one that would block or is no file of the player's own holds up no start.
TEST_F(Session, NotesTheScriptDidNotWriteSayNothing) {
    QDir().mkpath(platform::applicationDataFolder());
    const QString notes = platform::applicationDataFolder() + "/start.notes";
    const QByteArray note = "Soundausgabe\tmt32\tGrund\tDie MT-32-Musik bleibt stumm: Grund\t\n";
    window_test::store("ShouldShowAlert", false);
    window_test::store("Variante", "0");
    const std::vector<std::pair<const char*, std::function<void()>>> cases{
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(QFile::encodeName(notes).constData(), 0600), 0); }},
        {"a link",
         [&] {
             test_support::writeFile(notes + ".real", note);
             ASSERT_TRUE(QFile::link(notes + ".real", notes));
         }},
        {"a field short", [&] { test_support::writeFile(notes, "Soundausgabe\tmt32\tGrund\n"); }},
        {"an unknown kind",
         [&] { test_support::writeFile(notes, QByteArray(note).replace("mt32", "other")); }},
        {"no line end", [&] { test_support::writeFile(notes, note.chopped(1)); }},
        {"too long", [&] { test_support::writeFile(notes, note.repeated(1000)); }},
    };
    for (const auto& [what, prepare] : cases) {
        QFile::remove(notes);
        prepare();
        answerer.seen.clear();
        controller->button_starten->click();
        ASSERT_TRUE(waitForRest()) << what;
        EXPECT_TRUE(answerer.seen.empty()) << what;
        EXPECT_FALSE(resources.environmentSeenBy("starten").contains("GEMELDET")) << what;
        window_test::waitPastDoubleClick();
    }
    // The same note as the script writes it is said.
    QFile::remove(notes);
    test_support::writeFile(notes, note);
    controller->button_starten->click();
    ASSERT_TRUE(waitForRest());
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.seen[0].text, "Die MT-32-Musik bleibt stumm: Grund");
    QFile::remove(notes);
    QFile::remove(notes + ".real");
}

// A start while the ROM check starts its script on a thread of its own: the start's values go
// to its run alone, and the process environment, which that thread's start of a program reads,
// stays as it is (the ThreadSanitizer tree also reports a change of it as a race).
TEST_F(Session, AStartWhileTheRomCheckRunsLeavesTheEnvironmentAlone) {
    resources.holdRomCheck(true);
    const auto letGo = qScopeGuard([this] { resources.holdRomCheck(false); });
    controller->mt32_oeffnen_(nullptr);
    // The check rests nineteen times what the start-up's check took, which on a busy machine
    // may be seconds: the limit is that of a slow machine, not of a hang.
    ASSERT_TRUE(waitUntil([this] { return resources.romsChecked(); }, 180000));
    controller->button_starten->click();
    ASSERT_TRUE(waitForRest());
    EXPECT_TRUE(resources.environmentSeenBy("starten").contains("DERLASTOR_SCREEN="));
    EXPECT_FALSE(qEnvironmentVariableIsSet("DERLASTOR_SCREEN"));
}

TEST_F(Session, ZenitHintOnEveryStartUntilTicked) {
    window_test::store("Variante", "2");
    for (int start = 1; start <= 3; ++start) {
        answerer.tickCheckBox = start == 2;
        controller->button_starten->click();
        ASSERT_TRUE(waitForRest());
        const size_t hints = start == 1 ? 1 : 2;
        ASSERT_EQ(answerer.seen.size(), hints) << "start " << start;
    }
    // The hint came before its start's "starten".
    EXPECT_EQ(answerer.seen[0].wordsBefore, QStringList{"initial"});
    EXPECT_EQ(answerer.seen[1].wordsBefore, (QStringList{"initial", "starten"}));
    EXPECT_EQ(SettingsStore::standard().stringForKey("ShouldShowAlert"), "0");
}

TEST_F(Session, NoHintForTheClassicEditionOrAPresentFlag) {
    window_test::store("Variante", "1");
    controller->button_starten->click();
    ASSERT_TRUE(waitForRest());
    window_test::store("Variante", "2");
    window_test::store("ShouldShowAlert", true);
    controller->button_starten->click();
    ASSERT_TRUE(waitForRest());
    EXPECT_TRUE(answerer.seen.empty());
}

// Stop appears where Start was: the second click of a double-click on Start lands on it. The
// double-click goes through the window, so that Qt itself tells it from two clicks.
TEST_F(Session, ADoubleClickOnStartDoesNotStopTheGame) {
    QStyleHints* hints = QGuiApplication::styleHints();
    const int platformInterval = hints->mouseDoubleClickInterval();
    // Generous, so that a busy machine cannot spread the two clicks apart.
    hints->setMouseDoubleClickInterval(60000);
    resources.letEmulatorRun();
    controller->show();
    QWidget* window = controller->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QPoint pointer =
        controller->button_starten->mapTo(window, controller->button_starten->rect().center());
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, pointer);
    QWidget* underPointer = window->childAt(pointer);
    ASSERT_EQ(underPointer, controller->button_stoppen);
    ASSERT_TRUE(waitUntil([this] { return emulatorListed(); }));
    EXPECT_TRUE(running());

    hints->setMouseDoubleClickInterval(platformInterval);
    window_test::waitPastDoubleClick();
    QTest::mouseClick(underPointer, Qt::LeftButton, {}, underPointer->mapFrom(window, pointer));
    ASSERT_TRUE(waitForRest());
    EXPECT_EQ(resources.words(), (QStringList{"initial", "starten", "stoppen"}));
}

// A player who presses Stop right after Start, by a click of its own or by the keyboard,
// means it: the game is stopped, not the press dropped.
TEST_F(Session, AStopRightAfterStartIsCarriedOut) {
    QStyleHints* hints = QGuiApplication::styleHints();
    const int platformInterval = hints->mouseDoubleClickInterval();
    hints->setMouseDoubleClickInterval(60000);
    for (const bool byKeyboard : {false, true}) {
        SCOPED_TRACE(byKeyboard ? "keyboard" : "click");
        resources.letEmulatorRun();
        controller->show();
        controller->button_starten->click();
        ASSERT_TRUE(running());
        if (byKeyboard)
            QTest::keyClick(controller->window(), Qt::Key_Return);
        else
            QTest::mouseClick(controller->button_stoppen, Qt::LeftButton);
        EXPECT_TRUE(waitForRest());
    }
    hints->setMouseDoubleClickInterval(platformInterval);
    // A Stop before the start went out takes the start back; one after it stops the game. Either
    // way the game ends, and no start is left without its stop.
    EXPECT_EQ(resources.words().count("starten"), resources.words().count("stoppen"));
}

TEST_F(Session, ClosingTheWindowDuringASessionIsSafe) {
    resources.letEmulatorRun();
    controller->show();
    controller->button_starten->click();
    ASSERT_TRUE(waitUntil([this] { return emulatorListed(); }));
    controller.reset();
    resources.endEmulator();
    // Whatever the ended watcher might still have queued must not reach the gone window.
    waitUntil([] { return false; }, 1500);
    EXPECT_EQ(resources.words(), (QStringList{"initial", "starten"}));
}

} // namespace
