// The built launcher, several at once on one home: one window per data folder, and the
// control script's way to the user (`--meldung`).
#include "emulator_control/settings/settings_store.h"
#include "platform/system_info.h"
#include "tests/app_shell/launcher_running.h"
#include "tests/support/files.h"
#include "tests/support/temp_home.h"
#include "tests/support/wait.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using test_support::homePath;
using test_support::readFile;

namespace {

QString channel(const QString& runtime = qEnvironmentVariable("XDG_RUNTIME_DIR")) {
    return runtime + "/derlastor-" +
           QCryptographicHash::hash(platform::applicationDataFolder().toUtf8(),
                                    QCryptographicHash::Sha256)
               .toHex()
               .left(16);
}

// A runtime folder of another name.
QString privateFolder(const QString& path) {
    QDir().mkpath(path);
    QFile::setPermissions(path,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

struct stat statOf(const QString& path) {
    struct stat info = {};
    if (lstat(QFile::encodeName(path).constData(), &info) != 0)
        info.st_mode = 0;
    return info;
}

// A socket of the test's own at `path`: one that listens there, or one connected to it.
class RawSocket {
public:
    RawSocket(const QString& path, bool listening) : fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        const auto* a = reinterpret_cast<const sockaddr*>(&address);
        ok_ = listening ? bind(fd_, a, sizeof address) == 0 && listen(fd_, 5) == 0
                        : connect(fd_, a, sizeof address) == 0;
    }
    ~RawSocket() { close(fd_); }
    bool ok() const { return ok_; }
    int fd() const { return fd_; }

private:
    int fd_;
    bool ok_ = false;
};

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
        test_support::writeFile(
            app + "/share/derlastor/script/script.command",
            "[ \"$1\" = mt32_pruefen ] && exit 0\nprintf '%s\\n' \"$1\" >> '" + words().toUtf8() +
                "'\nprintf '%s' \"${DERLASTOR_LAUNCHER:-}\" > '" + launcherSeen().toUtf8() + "'\n");
    }
    void TearDown() override {
        for (const auto& p : started_) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(20000))
                    p->kill();
                p->waitForFinished();
            }
            // What a launcher that never came up said, for the failure's reader.
            if (HasFailure())
                ADD_FAILURE() << p->arguments().join(' ').toStdString() << " ended "
                              << (p->exitStatus() == QProcess::CrashExit ? "by a signal"
                                                                         : "with status ")
                              << p->exitCode() << ", standard error:\n"
                              << p->readAllStandardError().toStdString();
        }
    }

    static QString words() { return homePath() + "/words.log"; }
    static QString launcherSeen() { return homePath() + "/launcher.txt"; }

    QProcess* start(const QStringList& args = {},
                    const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                    const std::function<void()>& inChild = {}) {
        started_.push_back(std::make_unique<QProcess>());
        QProcess* p = started_.back().get();
        p->setProcessEnvironment(env);
        if (inChild)
            p->setChildProcessModifier(inChild);
        p->start(binary_, args);
        p->waitForStarted();
        return p;
    }

    // Once "Architektur" is stored the first launcher's event loop runs.
    static testing::AssertionResult waitRunning() { return launcher_test::launcherRunning(); }

    static bool ended(QProcess* p) {
        return p->waitForFinished(30000) && p->exitStatus() == QProcess::NormalExit;
    }

    // A message request ends at once with 0, and `running` prints the text it was handed.
    void expectMessageReaches(QProcess* running, const QString& text) {
        QProcess* message = start({"--meldung", text});
        ASSERT_TRUE(ended(message));
        EXPECT_EQ(message->exitCode(), 0);
        QByteArray shown;
        EXPECT_TRUE(test_support::waitUntil([&] {
            shown += running->readAllStandardOutput();
            return shown.contains(text.toUtf8() + '\n');
        }));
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

// A later start that connects and says nothing, or not all of it, holds up no other.
TEST_F(Instances, ASilentCallerDoesNotHoldUpTheNext) {
    QProcess* first = start();
    ASSERT_TRUE(waitRunning());
    const RawSocket silent(channel(), false);
    ASSERT_TRUE(silent.ok());
    const RawSocket halfway(channel(), false);
    ASSERT_TRUE(halfway.ok());
    ASSERT_EQ(send(halfway.fd(), "mess", 4, 0), 4);

    expectMessageReaches(first, "Noch da?");
}

// A caller that says nothing is let go after a few seconds, so that idle callers cannot use up
// the launcher's descriptors; with none left it neither spins nor stops answering.
TEST_F(Instances, SilentCallersAreLetGoAndNoneCanUseUpTheChannel) {
    QProcess* first = start({}, QProcessEnvironment::systemEnvironment(), [] {
        const rlimit few{128, 128};
        setrlimit(RLIMIT_NOFILE, &few);
    });
    ASSERT_TRUE(waitRunning());
    std::vector<std::unique_ptr<RawSocket>> silent;
    for (int i = 0; i < 150; ++i) {
        silent.push_back(std::make_unique<RawSocket>(channel(), false));
        ASSERT_TRUE(silent.back()->ok()) << i;
    }
    expectMessageReaches(first, "Noch Platz?");
    const auto letGo = [](const RawSocket& s) {
        pollfd entry{s.fd(), POLLIN, 0};
        char byte = 0;
        return poll(&entry, 1, 0) == 1 && recv(s.fd(), &byte, 1, MSG_DONTWAIT) == 0;
    };
    EXPECT_TRUE(test_support::waitUntil([&] {
        return std::all_of(silent.begin(), silent.end(), [&](auto& s) { return letGo(*s); });
    }));
}

// A message longer than any the control script sends arrives cut, with a note, whether the
// sender cut it or it came in whole.
TEST_F(Instances, AnOversizedMessageIsCutWithANote) {
    QProcess* first = start();
    ASSERT_TRUE(waitRunning());
    const QByteArray note = "Die Meldung ist länger und wurde hier gekürzt.";
    const auto printedLine = [first, &note] {
        QByteArray printed;
        EXPECT_TRUE(test_support::waitUntil([&] {
            printed += first->readAllStandardOutput();
            return printed.contains(note);
        }));
        return printed;
    };

    QProcess* message = start({"--meldung", QString(100 * 1024, 'm')});
    ASSERT_TRUE(ended(message));
    EXPECT_EQ(message->exitCode(), 0);
    const QByteArray cutBySender = printedLine();
    EXPECT_TRUE(cutBySender.contains(QByteArray(64 * 1024, 'm') + "\n\n[" + note));
    EXPECT_FALSE(cutBySender.contains(QByteArray(64 * 1024 + 1, 'm')));

    RawSocket whole(channel(), false);
    ASSERT_TRUE(whole.ok());
    const QByteArray request = "message " + QByteArray(700 * 1024, 'w').toBase64() + '\n';
    // The launcher may stop reading once it has enough; what it took is enough.
    for (qsizetype sent = 0; sent < request.size();) {
        const ssize_t n = send(whole.fd(), request.constData() + sent,
                               size_t(request.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += n;
    }
    const QByteArray cutByLauncher = printedLine();
    EXPECT_TRUE(cutByLauncher.contains(QByteArray(64 * 1024, 'w') + "\n\n[" + note));
    EXPECT_FALSE(cutByLauncher.contains(QByteArray(64 * 1024 + 1, 'w')));
}

// The text reaches the terminal with its control characters written out, never as commands.
TEST_F(Instances, ControlCharactersNeverReachTheTerminal) {
    QProcess* first = start();
    ASSERT_TRUE(waitRunning());
    QProcess* message = start(
        {"--meldung", QStringLiteral("\x1b]0;Titel\a\x1b[31mrot") + QChar(0x9b) + "2J\rEnde"});
    ASSERT_TRUE(ended(message));
    QByteArray printed;
    EXPECT_TRUE(test_support::waitUntil([&] {
        printed += first->readAllStandardOutput();
        return printed.contains("Ende");
    }));
    EXPECT_TRUE(printed.contains("\\x1b]0;Titel\\x07\\x1b[31mrot\\x9b2J\\x0dEnde\n"))
        << printed.toStdString();
    for (const char control : {'\x1b', '\a', '\r'})
        EXPECT_FALSE(printed.contains(control)) << int(control);
    EXPECT_FALSE(printed.contains("\xc2\x9b"));
}

// Without a runtime folder the channel lies in a folder of the user's own that nobody else
// may write to, not under a name anybody could take first.
TEST_F(Instances, WithoutARuntimeFolderTheChannelLiesInAPrivateFolder) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("XDG_RUNTIME_DIR");
    const QString temporary = privateFolder(homePath() + "/tmp");
    env.insert("TMPDIR", temporary);
    const QString folder = temporary + "/derlastor-" + QString::number(geteuid());
    QProcess* first = start({}, env);
    ASSERT_TRUE(waitRunning());
    const struct stat info = statOf(folder);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, geteuid());
    EXPECT_TRUE(S_ISSOCK(statOf(channel(folder)).st_mode));

    QProcess* second = start({}, env);
    ASSERT_TRUE(ended(second));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_EQ(readFile(words()), "initial\n");
}

// Another user's folder at that place is reported and never joined: neither its socket is
// talked to nor a socket of ours is put in it.
TEST_F(Instances, AStrangersFolderInTheTemporaryFolderIsNeverJoined) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("XDG_RUNTIME_DIR");
    const QString temporary = privateFolder(homePath() + "/tmp-foreign");
    env.insert("TMPDIR", temporary);
    const QString folder = temporary + "/derlastor-" + QString::number(geteuid());
    ASSERT_TRUE(QDir().mkpath(folder));
    const RawSocket stranger(channel(folder), true);
    ASSERT_TRUE(stranger.ok());
    if (chown(QFile::encodeName(channel(folder)).constData(), 65534, 65534) != 0 ||
        chown(QFile::encodeName(folder).constData(), 65534, 65534) != 0)
        GTEST_SKIP() << "only root can give a folder away";
    chmod(QFile::encodeName(folder).constData(), 0777);
    QProcess* first = start({}, env);
    ASSERT_TRUE(waitRunning());
    QByteArray printed;
    EXPECT_TRUE(test_support::waitUntil([&] {
        printed += first->readAllStandardOutput();
        return printed.contains("nicht Ihnen allein");
    }));
    EXPECT_TRUE(printed.contains(QFile::encodeName(folder))) << printed.toStdString();
    ASSERT_EQ(fcntl(stranger.fd(), F_SETFL, O_NONBLOCK), 0);
    EXPECT_LT(accept(stranger.fd(), nullptr, nullptr), 0) << "the launcher called";
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(channel(folder)).fileName()});
}

// A first launcher still busy with its start-up (or anything else on its window's thread)
// still answers: the second start leaves instead of becoming a launcher of its own.
TEST_F(Instances, ABusyFirstWindowStillAnswers) {
    test_support::writeFile(QFileInfo(binary_).absolutePath() +
                                "/../share/derlastor/script/script.command",
                            "printf '%s\\n' \"$1\" >> '" + words().toUtf8() +
                                "'\n[ \"$1\" = initial ] && sleep 12\nexit 0\n");
    QProcess* first = start();
    ASSERT_TRUE(test_support::waitUntil([] { return readFile(words()) == "initial\n"; }));
    ASSERT_TRUE(S_ISSOCK(statOf(channel()).st_mode));
    QProcess* second = start();
    ASSERT_TRUE(ended(second));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(readFile(words()), "initial\n");
    EXPECT_TRUE(waitRunning());
    EXPECT_EQ(first->state(), QProcess::Running);
}

TEST_F(Instances, AtTheEndTheLauncherRemovesItsChannelAndNothingElse) {
    QProcess* first = start();
    ASSERT_TRUE(waitRunning());
    ASSERT_TRUE(S_ISSOCK(statOf(channel()).st_mode));
    first->terminate();
    ASSERT_TRUE(ended(first));
    EXPECT_EQ(statOf(channel()).st_mode, 0u);

    // Once its socket has been replaced, the name is no longer its to remove.
    const QString settings = emulator_control::SettingsStore::standard().fileName();
    QFile::remove(settings);
    QProcess* second = start();
    ASSERT_TRUE(
        test_support::waitUntil([&] { return readFile(settings).contains("Architektur"); }));
    ASSERT_TRUE(QFile::remove(channel()));
    test_support::writeFile(channel(), "not a socket");
    second->terminate();
    ASSERT_TRUE(ended(second));
    EXPECT_EQ(readFile(channel()), "not a socket");
    QFile::remove(channel());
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

    // The channel is the second's now.
    expectMessageReaches(second, "Wer ist da?");
}

// Something else at the channel's name is no launcher: it is left alone, and the start goes
// on without the channel.
TEST_F(Instances, AFileAtTheChannelsNameIsLeftAlone) {
    test_support::writeFile(channel(), "not a socket");
    start();
    ASSERT_TRUE(waitRunning());
    EXPECT_EQ(readFile(words()), "initial\n");
    EXPECT_EQ(readFile(channel()), "not a socket");
    QFile::remove(channel());
}

// A link to a running launcher's socket is not followed.
TEST_F(Instances, ALinkAtTheChannelsNameIsLeftAlone) {
    const QString elsewhere = privateFolder(homePath() + "/elsewhere");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", elsewhere);
    start({}, env);
    ASSERT_TRUE(waitRunning());
    ASSERT_TRUE(QFile::link(channel(elsewhere), channel()));
    QProcess* second = start();
    ASSERT_TRUE(test_support::waitUntil([] { return readFile(words()) == "initial\ninitial\n"; }));
    EXPECT_EQ(second->state(), QProcess::Running);
    EXPECT_EQ(QFileInfo(channel()).symLinkTarget(), channel(elsewhere));
    QFile::remove(channel());
}

// Another user's socket at the name (in a shared temporary folder) is neither talked to nor
// replaced.
TEST_F(Instances, AStrangersSocketAtTheChannelsNameIsLeftAlone) {
    const RawSocket stranger(channel(), true);
    ASSERT_TRUE(stranger.ok());
    if (chown(QFile::encodeName(channel()).constData(), 65534, 65534) != 0)
        GTEST_SKIP() << "only root can give a socket away";
    const ino_t inode = statOf(channel()).st_ino;
    start();
    ASSERT_TRUE(waitRunning());
    EXPECT_EQ(readFile(words()), "initial\n");
    EXPECT_EQ(statOf(channel()).st_ino, inode);
    ASSERT_EQ(fcntl(stranger.fd(), F_SETFL, O_NONBLOCK), 0);
    EXPECT_LT(accept(stranger.fd(), nullptr, nullptr), 0) << "the launcher called";
    QFile::remove(channel());
}

// A name too long for a socket's address means no channel, not a failed start.
TEST_F(Instances, AFolderTooDeepForAChannelIsNoHindrance) {
    const QString deep = privateFolder(homePath() + '/' + QString(100, 'd'));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", deep);
    QProcess* first = start({}, env);
    ASSERT_TRUE(waitRunning());
    QProcess* second = start({}, env);
    ASSERT_TRUE(test_support::waitUntil([] { return readFile(words()) == "initial\ninitial\n"; }));
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_EQ(second->state(), QProcess::Running);
    EXPECT_TRUE(
        QDir(deep).isEmpty(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST_F(Instances, AMessageReachesTheRunningWindow) {
    QProcess* first = start();
    ASSERT_TRUE(waitRunning());
    expectMessageReaches(first, "DOSBox-X wurde nicht gefunden. Bitte installieren.");
    EXPECT_EQ(readFile(words()), "initial\n");
}

// A request that is no message of the control script's (no base64, no text) is logged and
// refused; it shows no box, empty or otherwise, and the next message still comes through.
TEST_F(Instances, AMalformedMessageShowsNothingAndIsLogged) {
    QProcess* first = start();
    ASSERT_TRUE(waitRunning());
    const QByteArray malformed[] = {"message !!kein base64!!\n", "message \n",
                                    "message SGFsbG8=SGFsbG8=\n", "message SGFsbG8\x01\n"};
    for (const QByteArray& request : malformed) {
        SCOPED_TRACE(request.toStdString());
        RawSocket caller(channel(), false);
        ASSERT_TRUE(caller.ok());
        ASSERT_EQ(send(caller.fd(), request.constData(), size_t(request.size()), MSG_NOSIGNAL),
                  request.size());
        char answer[8] = {};
        pollfd entry{caller.fd(), POLLIN, 0};
        ASSERT_EQ(poll(&entry, 1, 30000), 1);
        EXPECT_EQ(recv(caller.fd(), answer, sizeof answer, 0), 0) << "taken: " << answer;
    }
    QProcess* message = start({"--meldung", "Danach"});
    ASSERT_TRUE(ended(message));
    QByteArray printed;
    ASSERT_TRUE(test_support::waitUntil([&] {
        printed += first->readAllStandardOutput();
        return printed.contains("Danach\n");
    }));
    EXPECT_EQ(printed.count("Eine Meldung an das Fenster war nicht lesbar und wurde verworfen.\n"),
              qsizetype(std::size(malformed)))
        << printed.toStdString();
    EXPECT_FALSE(printed.startsWith('\n') || printed.contains("\n\n"))
        << "an empty message was shown: " << printed.toStdString();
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
