#include "emulator_control/settings/settings_store.h"
#include "tests/app_shell/launcher_running.h"
#include "tests/support/files.h"
#include "tests/support/temp_home.h"
#include "tests/support/wait.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

#include <unistd.h>

using test_support::homePath;
using test_support::readFile;

namespace {

// The built launcher in an app tree of its own whose control script records its words.
class Launcher : public testing::Test {
protected:
    void SetUp() override {
        const QString app = homePath() + "/app";
        QDir().mkpath(app + "/bin");
        ASSERT_TRUE(
            QFile::copy(test_support::buildDir() + "/bin/derlastor", app + "/bin/derlastor"));
        log_ = homePath() + "/words.log";
        test_support::writeFile(app + "/share/derlastor/script/script.command",
                                "[ \"$1\" = mt32_pruefen ] && exit 0\nprintf '%s\\n' \"$1\" >> '" +
                                    log_.toUtf8() + "'\n");
        launcher_.setProgram(app + "/bin/derlastor");
        launcher_.setProcessChannelMode(QProcess::ForwardedChannels);
    }

    // Once "Architektur" is stored the event loop runs, and with it the signal handling.
    static testing::AssertionResult waitRunning() { return launcher_test::launcherRunning(); }

    QString log_;
    QProcess launcher_;
};

class SignalledLauncher : public Launcher, public testing::WithParamInterface<int> {};

TEST_P(SignalledLauncher, QuitsThroughStoppen) {
    launcher_.start();
    ASSERT_TRUE(launcher_.waitForStarted());
    ASSERT_TRUE(waitRunning());

    kill(static_cast<pid_t>(launcher_.processId()), GetParam());
    ASSERT_TRUE(launcher_.waitForFinished(20000));
    EXPECT_EQ(launcher_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(launcher_.exitCode(), 0);
    EXPECT_EQ(readFile(log_), "initial\nstoppen\n");
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalledLauncher, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == SIGTERM  ? std::string("TERM")
                                    : info.param == SIGINT ? std::string("INT")
                                                           : std::string("HUP");
                         });

// The script here creates no ROM folder, so start-up prints its error line into a pipe
// that nobody reads any more.
TEST_F(Launcher, OutlivesAClosedStandardOutput) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);
    const int output = fds[1];
    launcher_.setChildProcessModifier([output] { dup2(output, STDOUT_FILENO); });
    launcher_.start();
    close(output);
    ASSERT_TRUE(launcher_.waitForStarted());
    ASSERT_TRUE(waitRunning());

    kill(static_cast<pid_t>(launcher_.processId()), SIGTERM);
    ASSERT_TRUE(launcher_.waitForFinished(20000));
    EXPECT_EQ(launcher_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(launcher_.exitCode(), 0);
    EXPECT_EQ(readFile(log_), "initial\nstoppen\n");
}

// The Zenit hint at start-up holds the window's start in a modal loop of its own; a TERM
// then must end the launcher as promptly and as cleanly as at any other time. Seen as an X
// window, so only on a screen (quit_signal_x11).
TEST_F(Launcher, QuitsThroughStoppenWhileTheStartUpHintIsOpen) {
    if (qgetenv("QT_QPA_PLATFORM") != "xcb" || qgetenv("DISPLAY").isEmpty())
        GTEST_SKIP() << "needs an X screen";
    emulator_control::SettingsStore::standard().setBool(true, "ShouldShowAlert");
    launcher_.start();
    ASSERT_TRUE(launcher_.waitForStarted());
    const auto hintShown = [] {
        QProcess search;
        search.start("xdotool", {"search", "--onlyvisible", "--name", "Wichtiger Hinweis"});
        return search.waitForFinished(10000) && search.exitCode() == 0;
    };
    ASSERT_TRUE(test_support::waitUntil(hintShown, 30000));

    kill(static_cast<pid_t>(launcher_.processId()), SIGTERM);
    ASSERT_TRUE(launcher_.waitForFinished(20000));
    EXPECT_EQ(launcher_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(launcher_.exitCode(), 0);
    EXPECT_TRUE(readFile(log_).endsWith("stoppen\n")) << readFile(log_).toStdString();
    // Read from the file: this process's reader may answer from an older reading.
    const QByteArray settings = readFile(emulator_control::SettingsStore::standard().fileName());
    EXPECT_TRUE(settings.contains("\nFensterposition=")) << "the window's place is kept";
    EXPECT_TRUE(settings.contains("\nShouldShowAlert=true")) << "an unanswered hint comes again";
}

} // namespace
