// The built launcher, several at once on one home: one window per data folder, and the
// control script's way to the user (`--meldung`).
#include "emulator_control/settings_store.h"
#include "platform/system_info.h"
#include "tests/support/temp_home.h"
#include "tests/support/wait.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using test_support::homePath;
using test_support::readFile;

namespace {

// An app tree of its own whose control script records its words and the launcher it was
// told about.
class Instances : public testing::Test {
protected:
    void SetUp() override {
        const QString app = homePath() + "/app";
        QDir().mkpath(app + "/bin");
        binary_ = app + "/bin/derlastor";
        ASSERT_TRUE(QFile::exists(binary_) ||
                    QFile::copy(test_support::buildDir() + "/bin/derlastor", binary_));
        QFile::remove(words());
        QFile::remove(launcherSeen());
        QFile::remove(emulator_control::SettingsStore::standard().fileName());
        test_support::writeFile(app + "/share/derlastor/script/script.command",
                                "printf '%s\\n' \"$1\" >> '" + words().toUtf8() +
                                    "'\nprintf '%s' \"${DERLASTOR_LAUNCHER:-}\" > '" +
                                    launcherSeen().toUtf8() + "'\n");
    }
    void TearDown() override {
        for (const auto& p : started_) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(20000))
                    p->kill();
                p->waitForFinished();
            }
        }
    }

    static QString words() { return homePath() + "/words.log"; }
    static QString launcherSeen() { return homePath() + "/launcher.txt"; }

    QProcess* start(const QStringList& args = {},
                    const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
        started_.push_back(std::make_unique<QProcess>());
        QProcess* p = started_.back().get();
        p->setProcessEnvironment(env);
        p->start(binary_, args);
        p->waitForStarted();
        return p;
    }

    // Once "Architektur" is stored the first launcher's event loop runs.
    static bool waitRunning() {
        return test_support::waitUntil([] {
            return emulator_control::SettingsStore::standard().stringForKey("Architektur") !=
                   std::nullopt;
        });
    }

    static bool ended(QProcess* p) {
        return p->waitForFinished(30000) && p->exitStatus() == QProcess::NormalExit;
    }

    QString binary_;
    std::vector<std::unique_ptr<QProcess>> started_;
};

TEST_F(Instances, ASecondStartBringsTheFirstForwardAndLeaves) {
    QProcess* first = start();
    ASSERT_TRUE(waitRunning());
    EXPECT_EQ(readFile(launcherSeen()), QFile::encodeName(binary_));

    QProcess* second = start();
    ASSERT_TRUE(ended(second));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running);

    first->terminate();
    ASSERT_TRUE(ended(first));
    // Only the first ran the control script; its quit is the one "stoppen".
    EXPECT_EQ(readFile(words()), "initial\nstoppen\n");
}

TEST_F(Instances, AnotherDataFolderIsALauncherOfItsOwn) {
    start();
    ASSERT_TRUE(waitRunning());
    QProcessEnvironment other = QProcessEnvironment::systemEnvironment();
    other.insert("XDG_DATA_HOME", homePath() + "/other-data");
    QProcess* second = start({}, other);
    ASSERT_TRUE(test_support::waitUntil([] { return readFile(words()) == "initial\ninitial\n"; }));
    EXPECT_EQ(second->state(), QProcess::Running);
}

// A launcher that was killed leaves its socket behind; the next start takes over.
TEST_F(Instances, AKilledLaunchersChannelDoesNotHoldTheNextStart) {
    QProcess* first = start();
    ASSERT_TRUE(waitRunning());
    first->kill();
    ASSERT_TRUE(first->waitForFinished(30000));
    QProcess* second = start();
    ASSERT_TRUE(test_support::waitUntil([] { return readFile(words()) == "initial\ninitial\n"; }));
    EXPECT_EQ(second->state(), QProcess::Running);
}

// Something else at the channel's name is no launcher: it is left alone, and the start goes
// on without the channel.
TEST_F(Instances, AFileAtTheChannelsNameIsLeftAlone) {
    const QString channel = qEnvironmentVariable("XDG_RUNTIME_DIR") + "/derlastor-" +
                            QCryptographicHash::hash(platform::applicationDataFolder().toUtf8(),
                                                     QCryptographicHash::Sha256)
                                .toHex()
                                .left(16);
    test_support::writeFile(channel, "not a socket");
    start();
    ASSERT_TRUE(waitRunning());
    EXPECT_EQ(readFile(words()), "initial\n");
    EXPECT_EQ(readFile(channel), "not a socket");
    QFile::remove(channel);
}

TEST_F(Instances, AMessageReachesTheRunningWindow) {
    QProcess* first = start();
    ASSERT_TRUE(waitRunning());
    const QString text = QStringLiteral("DOSBox-X wurde nicht gefunden. Bitte installieren.");
    QProcess* message = start({"--meldung", text});
    ASSERT_TRUE(ended(message));
    EXPECT_EQ(message->exitCode(), 0);
    QByteArray shown;
    EXPECT_TRUE(test_support::waitUntil([&] {
        shown += first->readAllStandardOutput();
        return shown.contains(text.toUtf8() + '\n');
    }));
    EXPECT_EQ(readFile(words()), "initial\n");
}

// With no launcher running the message gets a window of its own, and that window is no
// launcher: one started meanwhile still runs its start-up.
TEST_F(Instances, AMessageWithoutLauncherShowsItselfAndClaimsNothing) {
    const QString text = QStringLiteral("Der Datenordner ist schreibgeschützt: ä ö ü");
    QProcess* message = start({"--meldung", text});
    QByteArray shown;
    ASSERT_TRUE(test_support::waitUntil([&] {
        shown += message->readAllStandardOutput();
        return shown.contains(text.toUtf8() + '\n');
    }));
    EXPECT_EQ(message->state(), QProcess::Running);
    EXPECT_FALSE(QFile::exists(words()));

    start();
    ASSERT_TRUE(waitRunning());
    EXPECT_EQ(readFile(words()), "initial\n");
}

TEST_F(Instances, AMessageWithoutDisplayLeavesQuietly) {
    for (const char* display : {"", ":4711"}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("QT_QPA_PLATFORM");
        env.remove("WAYLAND_DISPLAY");
        env.remove("DISPLAY");
        if (*display)
            env.insert("DISPLAY", display);
        QProcess* message = start({"--meldung", "Hallo"}, env);
        ASSERT_TRUE(ended(message)) << display;
        EXPECT_EQ(message->exitCode(), 1) << display;
        EXPECT_TRUE(message->readAllStandardError().isEmpty()) << display;
    }
    EXPECT_FALSE(QFile::exists(words()));
}

} // namespace
