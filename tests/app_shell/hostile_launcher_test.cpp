// The built launcher with its real control script, started on homes prepared the way a
// hostile or unlucky user's might be. Each case must come up to its window (a message handed
// to it comes back answered), end cleanly on SIGTERM, and change nothing outside its data
// folder but what it announces.
#include "tests/support/files.h"
#include "tests/support/temp_home.h"
#include "tests/support/wait.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <csignal>
#include <thread>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using test_support::readFile;

namespace {

struct Home {
    QString root;
    QString configHome; // as XDG_CONFIG_HOME gives it; empty: unset
    QString dataHome;   // as XDG_DATA_HOME gives it; empty: unset
    QString settingsFile() const { return root + "/.config/DerLastor/DerLastor.ini"; }
    QString dataFolder() const { return root + "/.local/share/DerLastor"; }
    QString workingFolder() const { return root + "/cwd"; }
    QString runtimeFolder() const { return root + "/.runtime"; }
};

struct HostileCase {
    const char* name;
    // Prepares the home; false when this machine cannot (the case is skipped).
    std::function<bool(Home&)> prepare;
    // A line the launcher must print (and show): what it, or the control script through it,
    // tells the user. Empty: nothing about the settings.
    QString told;
    // A file in the data folder (relative to it) that must keep its kind.
    QString kept = {};
};

void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

QString kindOf(const QString& path) {
    struct stat info = {};
    if (lstat(QFile::encodeName(path).constData(), &info) != 0)
        return "missing";
    if (S_ISLNK(info.st_mode))
        return "link to " + QFileInfo(path).symLinkTarget();
    if (S_ISREG(info.st_mode))
        return "file " + QString::fromLatin1(readFile(path).toHex());
    return S_ISFIFO(info.st_mode)  ? "fifo"
           : S_ISCHR(info.st_mode) ? "device"
           : S_ISDIR(info.st_mode) ? "folder"
                                   : "other";
}

// Every entry of the home outside the data folder and the runtime folder, with its kind
// (and a file's content). A settings file that is a regular file may be written, and the
// folders to it and to the data folder made.
std::string listing(const Home& home) {
    std::map<QString, QString> entries;
    QDirIterator it(home.root,
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.startsWith(home.dataFolder()) || path.startsWith(home.runtimeFolder()))
            continue;
        const QString kind = kindOf(path);
        if (path == home.settingsFile() && kind.startsWith("file "))
            continue;
        if (kind == "folder" && (home.settingsFile().startsWith(path + '/') ||
                                 home.dataFolder().startsWith(path + '/')))
            continue;
        entries[path] = kind;
    }
    QString text;
    for (const auto& [path, kind] : entries)
        text += path.mid(home.root.size()) + ": " + kind + '\n';
    return text.toStdString();
}

bool makeFifo(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// A device of the test's own (the null device's numbers), never one of the machine's.
bool makeDevice(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    return mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
}

const QString notAFile = QStringLiteral("keine gewöhnliche Datei");
const QString notWritable = QStringLiteral("kann nicht geschrieben werden");

class HostileHome : public testing::TestWithParam<HostileCase> {
protected:
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.root);
        env.insert("XDG_RUNTIME_DIR", home.runtimeFolder());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("XDG_CONFIG_HOME");
        env.remove("XDG_DATA_HOME");
        if (!home.configHome.isEmpty())
            env.insert("XDG_CONFIG_HOME", home.configHome);
        if (!home.dataHome.isEmpty())
            env.insert("XDG_DATA_HOME", home.dataHome);
        return env;
    }

    Home home;
};

TEST_P(HostileHome, ComesUpEndsCleanlyAndTouchesNothingElse) {
    home.root = test_support::homePath() + "/home-" + GetParam().name;
    QDir().mkpath(home.workingFolder());
    QDir().mkpath(home.runtimeFolder());
    QFile::setPermissions(home.runtimeFolder(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!GetParam().prepare(home))
        GTEST_SKIP() << "cannot prepare this here";
    const std::string before = listing(home);
    const QString keptPath = home.dataFolder() + '/' + GetParam().kept;
    const QString keptKind = kindOf(keptPath);

    QProcess launcher;
    launcher.setProcessEnvironment(environment());
    launcher.setWorkingDirectory(home.workingFolder());
    launcher.start(test_support::buildDir() + "/bin/derlastor");
    ASSERT_TRUE(launcher.waitForStarted());

    // The launcher listens before its start-up and answers once its window's event loop
    // runs, after all of the start-up.
    QProcess ping;
    ping.setProcessEnvironment(environment());
    const QString pingText = QStringLiteral("Bist du da?");
    const bool listening = test_support::waitUntil([&] {
        return !QDir(home.runtimeFolder()).entryList({"derlastor-*"}, QDir::System).isEmpty();
    });
    if (listening)
        ping.start(test_support::buildDir() + "/bin/derlastor", {"--meldung", pingText});
    QByteArray printed;
    const bool answered = listening && test_support::waitUntil([&] {
                              printed += launcher.readAllStandardOutput();
                              return printed.contains(pingText.toUtf8());
                          });
    ping.waitForFinished(60000);
    // What the control script tells the user comes the same way, maybe after the ping.
    if (!GetParam().told.isEmpty())
        test_support::waitUntil([&] {
            printed += launcher.readAllStandardOutput();
            return printed.contains(GetParam().told.toUtf8());
        });
    launcher.terminate();
    const bool ended = launcher.waitForFinished(60000);
    if (!ended)
        launcher.kill();
    launcher.waitForFinished();
    printed += launcher.readAllStandardOutput();

    EXPECT_TRUE(answered) << "no window: " << printed.toStdString();
    ASSERT_TRUE(ended) << "hangs at the end";
    EXPECT_EQ(launcher.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(launcher.exitCode(), 0);
    if (GetParam().told.isEmpty()) {
        EXPECT_FALSE(printed.contains("Einstellung")) << printed.toStdString();
        EXPECT_TRUE(QFileInfo(home.settingsFile()).isFile()) << "the choices are kept";
    } else {
        EXPECT_EQ(printed.count(GetParam().told.toUtf8()), 1) << printed.toStdString();
    }
    EXPECT_EQ(listing(home), before);
    if (!GetParam().kept.isEmpty()) {
        EXPECT_EQ(kindOf(keptPath), keptKind);
    }
    EXPECT_TRUE(QFileInfo(home.dataFolder() + "/classic").isDir()) << "initial ran";
}

INSTANTIATE_TEST_SUITE_P(
    Homes, HostileHome,
    testing::Values(
        HostileCase{"Plain", [](Home&) { return true; }, {}},
        HostileCase{"SpacesAndUmlauts",
                    [](Home& h) {
                        h.root += "/Jürgen Müller";
                        return QDir().mkpath(h.workingFolder()) && QDir().mkpath(h.runtimeFolder());
                    },
                    {}},
        HostileCase{"RelativeXdgFolders",
                    [](Home& h) {
                        h.configHome = "config";
                        h.dataHome = "data";
                        return true;
                    },
                    {}},
        HostileCase{"SettingsFileIsAFifo", [](Home& h) { return makeFifo(h.settingsFile()); },
                    notAFile},
        HostileCase{"SettingsFileIsADevice", [](Home& h) { return makeDevice(h.settingsFile()); },
                    notAFile},
        HostileCase{"SettingsFileLinksToADevice",
                    [](Home& h) {
                        return makeDevice(h.root + "/device") &&
                               QDir().mkpath(QFileInfo(h.settingsFile()).absolutePath()) &&
                               QFile::link(h.root + "/device", h.settingsFile());
                    },
                    notAFile},
        HostileCase{"SettingsFileIsAFolder",
                    [](Home& h) { return QDir().mkpath(h.settingsFile()); }, notAFile},
        HostileCase{"SettingsLockIsAFifo",
                    [](Home& h) { return makeFifo(h.settingsFile() + ".lock"); }, notAFile},
        HostileCase{"SettingsFolderIsAFile",
                    [](Home& h) {
                        test_support::writeFile(QFileInfo(h.settingsFile()).absolutePath(), "x");
                        return true;
                    },
                    notWritable},
        HostileCase{"GeneratedConfigurationIsAFolder",
                    [](Home& h) { return QDir().mkpath(h.dataFolder() + "/dosbox-x.conf"); },
                    QStringLiteral("ließen sich nicht schreiben"), "dosbox-x.conf"},
        HostileCase{"LockIsAFifo",
                    [](Home& h) { return makeFifo(h.dataFolder() + "/script.lock"); },
                    {},
                    "script.lock"},
        HostileCase{"LogIsAFifo",
                    [](Home& h) { return makeFifo(h.dataFolder() + "/script.log"); },
                    {},
                    "script.log"},
        HostileCase{"LogIsADevice",
                    [](Home& h) { return makeDevice(h.dataFolder() + "/script.log"); },
                    {},
                    "script.log"}),
    [](const testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

// A reader of the launcher's output that has gone (`derlastor 2>&1 | true`): its printed
// lines fail quietly, and it goes on answering and ends cleanly.
TEST(ClosedOutput, TheLauncherGoesOnAndEndsCleanly) {
    Home home;
    home.root = test_support::homePath() + "/home-closed-output";
    QDir().mkpath(home.runtimeFolder());
    QFile::setPermissions(home.runtimeFolder(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.root);
    env.insert("XDG_RUNTIME_DIR", home.runtimeFolder());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("XDG_CONFIG_HOME");
    env.remove("XDG_DATA_HOME");
    std::vector<std::string> entries;
    for (const QString& entry : env.toStringList())
        entries.push_back(entry.toStdString());
    std::vector<char*> envp;
    for (std::string& entry : entries)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    int output[2];
    ASSERT_EQ(pipe(output), 0);
    close(output[0]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    const std::string program = (test_support::buildDir() + "/bin/derlastor").toStdString();
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);

    const auto handedOver = [&env](const QString& text) {
        QProcess message;
        message.setProcessEnvironment(env);
        message.start(test_support::buildDir() + "/bin/derlastor", {"--meldung", text});
        return message.waitForFinished(60000) && message.exitCode() == 0;
    };
    // Once "Architektur" is stored the window's event loop runs and prints what it is handed.
    EXPECT_TRUE(test_support::waitUntil(
        [&] { return readFile(home.settingsFile()).contains("Architektur"); }));
    EXPECT_TRUE(handedOver("Erste Meldung"));
    EXPECT_TRUE(handedOver("Zweite Meldung"));
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the launcher has gone";
    kill(pid, SIGTERM);
    pid_t ended = 0;
    test_support::waitUntil([&] { return (ended = waitpid(pid, &status, WNOHANG)) == pid; });
    if (ended != pid) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    EXPECT_EQ(ended, pid) << "hangs at the end";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

} // namespace
