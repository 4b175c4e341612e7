#include "emulator_control/script_runner.h"
#include "emulator_control/settings/settings_store.h"
#include "tests/support/files.h"
#include "tests/support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using emulator_control::SettingsStore;
using test_support::homePath;
using test_support::readFile;

namespace {

SettingsStore& store() {
    return SettingsStore::standard();
}

// Writes a value of any kind the way another program using the same file would.
void storeRaw(const QString& key, const QVariant& value) {
    QSettings raw(store().fileName(), QSettings::IniFormat);
    raw.setValue(key, value);
    raw.sync();
}

QString readInNewProcess(const QString& key) {
    QProcess reader;
    reader.start(test_support::buildDir() + "/tests/bin/settings_reader", {key});
    reader.waitForFinished();
    return QString::fromUtf8(reader.readAllStandardOutput());
}

} // namespace

TEST(SettingsStore, ReadsEachKindOfValue) {
    store().setObject("2", "TextKey");
    storeRaw("NumberKey", 2);
    storeRaw("ListKey", QStringList{"a", "b"});
    store().setBool(true, "TrueKey");
    store().setBool(false, "FalseKey");

    EXPECT_EQ(store().stringForKey("TextKey"), "2");
    EXPECT_EQ(store().stringForKey("NumberKey"), "2");
    EXPECT_EQ(store().stringForKey("TrueKey"), "1");
    EXPECT_EQ(store().stringForKey("FalseKey"), "0");
    EXPECT_EQ(store().stringForKey("ListKey"), std::nullopt);
    EXPECT_EQ(store().stringForKey("MissingKey"), std::nullopt);
    EXPECT_EQ(store().stringForKey("textkey"), std::nullopt) << "keys are case-sensitive";

    EXPECT_TRUE(store().boolForKey("TrueKey"));
    EXPECT_FALSE(store().boolForKey("FalseKey"));
    EXPECT_FALSE(store().boolForKey("MissingKey"));
}

TEST(SettingsStore, LivesInTheUsersConfigFolder) {
    EXPECT_EQ(store().fileName(), homePath() + "/.config/DerLastor/DerLastor.ini");
}

TEST(SettingsStore, ValuesPersistIntoANewProcess) {
    store().setObject("3", QStringLiteral("Auflösung"));
    store().setBool(false, "ShouldShowAlert");
    EXPECT_EQ(readInNewProcess(QStringLiteral("Auflösung")), "3");
    EXPECT_EQ(readInNewProcess("ShouldShowAlert"), "0");
    EXPECT_EQ(readInNewProcess("NeverWritten"), "<missing>");
}

// The control script takes a settings file newer than its last "initial" for a change, and
// the launcher stores "Architektur" at every start.
TEST(SettingsStore, TheSameValueAgainLeavesTheFileAlone) {
    store().setObject("x86", "Architektur");
    const QByteArray path = QFile::encodeName(store().fileName());
    const struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.constData(), old, 0), 0);
    store().setObject("x86", "Architektur");
    struct stat info = {};
    ASSERT_EQ(stat(path.constData(), &info), 0);
    EXPECT_EQ(info.st_mtim.tv_sec, 1000000000);
    store().setObject("arm", "Architektur");
    ASSERT_EQ(stat(path.constData(), &info), 0);
    EXPECT_NE(info.st_mtim.tv_sec, 1000000000);
    EXPECT_EQ(readInNewProcess("Architektur"), "arm");
}

TEST(SettingsStore, SeveralTextsInOneWrite) {
    store().setObjects({{"Shader", "1"}, {QStringLiteral("Auflösung"), "2"}});
    EXPECT_EQ(readInNewProcess("Shader"), "1");
    EXPECT_EQ(readInNewProcess(QStringLiteral("Auflösung")), "2");
}

// What the control script does: read the INI file with bash right after the write.
TEST(SettingsStore, AScriptStartedRightAfterAWriteSeesIt) {
    const QString reader = homePath() + "/reader.sh";
    test_support::writeFile(reader, "sed -n 's/^Aufl%F6sung=//p' \"$1\" > \"$2\"\n");
    const QString out = homePath() + "/read.out";
    for (const QString value : {"0", "2", "1"}) {
        store().setObject(value, QStringLiteral("Auflösung"));
        emulator_control::syncShellExec(reader, {store().fileName(), out});
        EXPECT_EQ(readFile(out), value.toUtf8() + "\n");
    }
}

// The control script ignores a relative XDG_CONFIG_HOME; so does the store, never writing
// under whatever folder the launcher was started in.
TEST(SettingsStore, ARelativeConfigHomeCountsAsUnset) {
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "relative/config");
    const QString file = store().fileName();
    qputenv("XDG_CONFIG_HOME", saved);
    EXPECT_EQ(file, homePath() + "/.config/DerLastor/DerLastor.ini");
}

namespace {

struct Unusable {
    const char* name;
    // Puts the thing at `path`; false when this machine cannot make it.
    std::function<bool(const QString& path)> make;
};

void PrintTo(const Unusable& c, std::ostream* os) {
    *os << c.name;
}

bool makeFifo(const QString& path) {
    return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// A device of the test's own (the null device's numbers), never one of the machine's.
bool makeDevice(const QString& path) {
    return mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
}

bool linkTo(const QString& path, const std::function<bool(const QString&)>& make) {
    const QString target = path + ".target";
    return make(target) && QFile::link(target, path);
}

QString kindOf(const QString& path) {
    struct stat info = {};
    if (lstat(QFile::encodeName(path).constData(), &info) != 0)
        return "missing";
    if (S_ISLNK(info.st_mode))
        return "link to " + kindOf(path + ".target");
    return S_ISFIFO(info.st_mode)  ? "fifo"
           : S_ISCHR(info.st_mode) ? "device"
           : S_ISDIR(info.st_mode) ? "folder"
           : S_ISREG(info.st_mode) ? "file"
                                   : "other";
}

class UnusableSettingsFile : public testing::TestWithParam<Unusable> {};

// In its own process with a generous limit: a hang is a failure, not a stuck test.
TEST_P(UnusableSettingsFile, NoHangNoReplacementAndTheUserIsToldOnce) {
    const QString file = store().fileName();
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile::remove(file);
    if (!GetParam().make(file))
        GTEST_SKIP() << "cannot make it here";
    const QString kind = kindOf(file);
    const QStringList before = QDir(QFileInfo(file).absolutePath()).entryList(QDir::AllEntries);

    QProcess writer;
    writer.start(test_support::buildDir() + "/tests/bin/settings_reader", {"Variante", "2"});
    ASSERT_TRUE(writer.waitForFinished(20000)) << "hangs";
    const QStringList lines = QString::fromUtf8(writer.readAllStandardOutput()).split('\n');

    ASSERT_EQ(lines.size(), 2) << lines.join('|').toStdString();
    EXPECT_TRUE(lines[0].startsWith("told: ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains("DerLastor.ini")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "2") << "the choice lives on for this run";
    EXPECT_EQ(kindOf(file), kind);
    EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList(QDir::AllEntries), before);
    EXPECT_EQ(readInNewProcess("Variante"), "<missing>");
    QFile::remove(file);
    QDir().rmdir(file);
    QFile::remove(file + ".target");
    QFile::remove(file + ".lock");
}

INSTANTIATE_TEST_SUITE_P(
    InPlace, UnusableSettingsFile,
    testing::Values(
        Unusable{"Folder", [](const QString& p) { return QDir().mkdir(p); }},
        Unusable{"Fifo", makeFifo}, Unusable{"Device", makeDevice},
        Unusable{"LinkToFifo", [](const QString& p) { return linkTo(p, makeFifo); }},
        Unusable{"LinkToDevice", [](const QString& p) { return linkTo(p, makeDevice); }},
        Unusable{"LockIsAFifo", [](const QString& p) { return makeFifo(p + ".lock"); }}),
    [](const testing::TestParamInfo<Unusable>& info) { return info.param.name; });

} // namespace

// A settings file of another user: the write fails, the user hears of it, the file is
// untouched. Needs root to hand the file to another owner.
TEST(SettingsStore, AFileOfAnotherOwnerIsReportedAndLeftAlone) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root";
    const QString file = store().fileName();
    QFile::remove(file);
    test_support::writeFile(file, "[General]\nVariante=0\n");
    for (const QString& path : {homePath(), homePath() + "/.config",
                                homePath() + "/.config/DerLastor", homePath() + "/.runtime"})
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ReadOther |
                                        QFileDevice::ExeOther);
    QProcess writer;
    writer.start("/usr/bin/setpriv",
                 {"--reuid=65534", "--regid=65534", "--clear-groups",
                  test_support::buildDir() + "/tests/bin/settings_reader", "Variante", "2"});
    ASSERT_TRUE(writer.waitForFinished(20000));
    const QStringList lines = QString::fromUtf8(writer.readAllStandardOutput()).split('\n');
    ASSERT_EQ(lines.size(), 2) << lines.join('|').toStdString();
    EXPECT_TRUE(lines[0].startsWith("told: ")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "2");
    EXPECT_EQ(readFile(file), "[General]\nVariante=0\n");
}

// A write on a nearly full disk lands whole or not at all: the old file stays as it was, byte
// for byte, and the user is told once. Each home is a small memory disk of its own, filled up
// to the given number of free pages, in a mount namespace of the test's own (needs root).
TEST(SettingsStore, ANearlyFullDiskNeverCutsTheFile) {
    if (geteuid() != 0 || !QFileInfo::exists("/usr/bin/unshare"))
        GTEST_SKIP() << "needs root and unshare to mount a small disk";
    const QByteArray old = "[General]\nAufl%F6sung=1\nDarstellung=0\nShader=0\nVariante=0\n";
    const QString script = QStringLiteral(
        "disk=$1 pages=$2 reader=$3 out=$4\n"
        "mount -t tmpfs -o size=256k,mode=700 tmpfs \"$disk\" || exit 77\n"
        "mkdir -p \"$disk/.config/DerLastor\"\n"
        "printf '%s' \"$5\" > \"$disk/.config/DerLastor/DerLastor.ini\"\n"
        "head -c 1000000 /dev/zero > \"$disk/fill\" 2>/dev/null\n"
        "truncate -s \"-$((pages * 4096))\" \"$disk/fill\"\n"
        "HOME=$disk XDG_CONFIG_HOME=$disk/.config \"$reader\" Shader 1 > \"$out.printed\"\n"
        "cp \"$disk/.config/DerLastor/DerLastor.ini\" \"$out\"\n"
        "ls -A \"$disk/.config/DerLastor\" > \"$out.listed\"\n");
    for (const int pages : {0, 1, 2, 8}) {
        SCOPED_TRACE(pages);
        const QString disk = homePath() + "/disk-" + QString::number(pages);
        const QString out = homePath() + "/after-" + QString::number(pages);
        QDir().mkpath(disk);
        QProcess run;
        run.start("/usr/bin/unshare",
                  {"-m", "--propagation", "private", "/bin/bash", "-c", script, "bash", disk,
                   QString::number(pages), test_support::buildDir() + "/tests/bin/settings_reader",
                   out, QString::fromLatin1(old)});
        ASSERT_TRUE(run.waitForFinished(60000));
        if (run.exitCode() == 77)
            GTEST_SKIP() << "cannot mount a small disk here";
        ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
        const QByteArray after = readFile(out);
        const QByteArray printed = readFile(out + ".printed");
        EXPECT_EQ(readFile(out + ".listed").toStdString(), "DerLastor.ini\n") << "no draft left";
        if (after == old) {
            EXPECT_EQ(printed.count("told: "), 1) << printed.toStdString();
            EXPECT_TRUE(printed.contains("kann nicht geschrieben werden: Auf dem Datenträger ist "
                                         "kein Platz mehr."))
                << printed.toStdString();
        } else {
            EXPECT_EQ(after.toStdString(),
                      "[General]\nAufl%F6sung=1\nDarstellung=0\nShader=1\nVariante=0\n");
            EXPECT_FALSE(printed.contains("told: ")) << printed.toStdString();
        }
        EXPECT_TRUE(printed.endsWith('1')) << "the choice lives on for this run";
    }
}

// On a memory disk two writes can fall within one tick of the file clock and leave the file
// the same size; each value written is still the one read back (needs root for the disk).
TEST(SettingsStore, QuickChangesOnAMemoryDiskAreEachReadBack) {
    if (geteuid() != 0 || !QFileInfo::exists("/usr/bin/unshare"))
        GTEST_SKIP() << "needs root and unshare to mount a memory disk";
    const QString disk = homePath() + "/memory-disk";
    QDir().mkpath(disk);
    QStringList args{"-m",
                     "--propagation",
                     "private",
                     "/bin/bash",
                     "-c",
                     "mount -t tmpfs -o size=1m,mode=700 tmpfs \"$1\" || exit 77\n"
                     "shift; HOME=$disk XDG_CONFIG_HOME=$disk/.config \"$@\"",
                     "bash",
                     disk,
                     test_support::buildDir() + "/tests/bin/settings_reader",
                     "Variante"};
    QString expected;
    for (int i = 0; i < 20; ++i) {
        args << (i % 2 ? "0" : "2");
        expected += args.last() + ' ';
    }
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("disk", disk);
    run.setProcessEnvironment(env);
    run.start("/usr/bin/unshare", args);
    ASSERT_TRUE(run.waitForFinished(60000));
    if (run.exitCode() == 77)
        GTEST_SKIP() << "cannot mount a memory disk here";
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(run.readAllStandardOutput()), expected);
}

namespace {

// How a script run by inMountNamespace ended; status 77 when it could not mount its disk.
struct NamespaceRun {
    int status = -1;
    QByteArray output;
    QByteArray errors;
};

// Runs `script` in a mount namespace of its own (needs root), with the settings reader as
// $reader and a fresh folder of the home named `name` as $disk.
NamespaceRun inMountNamespace(const QString& name, const QString& script) {
    const QString disk = homePath() + "/" + name;
    QDir().mkpath(disk);
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("disk", disk);
    env.insert("reader", test_support::buildDir() + "/tests/bin/settings_reader");
    run.setProcessEnvironment(env);
    run.start("/usr/bin/unshare", {"-m", "--propagation", "private", "/bin/bash", "-c", script});
    if (!run.waitForFinished(120000))
        run.kill();
    return {run.exitCode(), run.readAllStandardOutput(), run.readAllStandardError()};
}

} // namespace

// FAT keeps no hard links, no owners and only even seconds: the settings are still saved,
// and a later process (a restart) reads each of them. A real FUSE FAT mount as the config
// home (needs root, /dev/fuse, fusefat and mkfs.fat).
TEST(SettingsStore, AFatConfigHomeKeepsTheSettingsAcrossRestarts) {
    if (geteuid() != 0 || !QFileInfo::exists("/usr/bin/unshare"))
        GTEST_SKIP() << "needs root and unshare to mount a FAT disk";
    if (!QFileInfo::exists("/dev/fuse") || QStandardPaths::findExecutable("fusefat").isEmpty() ||
        QStandardPaths::findExecutable("mkfs.fat", {"/usr/sbin", "/sbin"}).isEmpty())
        GTEST_SKIP() << "needs /dev/fuse, fusefat and mkfs.fat (Debian: fusefat, dosfstools)";
    const NamespaceRun run = inMountNamespace(
        "fat",
        "set -e\n"
        "truncate -s 4M \"$disk/image\"\n"
        "PATH=$PATH:/usr/sbin:/sbin mkfs.fat \"$disk/image\" > /dev/null\n"
        "mkdir \"$disk/mnt\"\n"
        "fusefat -o rw+ \"$disk/image\" \"$disk/mnt\" > /dev/null 2>&1 || exit 77\n"
        "trap 'fusermount3 -u \"$disk/mnt\" 2> /dev/null || fusermount -u \"$disk/mnt\"' EXIT\n"
        "export HOME=$disk/mnt XDG_CONFIG_HOME=$disk/mnt/.config\n"
        "\"$reader\" Variante 2; echo\n"
        "\"$reader\" Variante 0 2; echo\n"
        "\"$reader\" Shader 1; echo\n"
        "\"$reader\" Variante; echo\n"
        "\"$reader\" Shader; echo\n"
        "ls -A \"$XDG_CONFIG_HOME/DerLastor\"\n");
    if (run.status == 77)
        GTEST_SKIP() << "cannot mount a FUSE FAT disk here: " << run.errors.toStdString();
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    EXPECT_EQ(run.output.toStdString(), "2\n0 2 \n1\n2\n1\nDerLastor.ini\n")
        << "no box, each value read back, no draft left";
}

// A save that truly fails says what the system said, not a list of guesses.
TEST(SettingsStore, AFailedSaveNamesTheSystemsReason) {
    if (geteuid() != 0 || !QFileInfo::exists("/usr/bin/unshare"))
        GTEST_SKIP() << "needs root and unshare to mount a read-only disk";
    const NamespaceRun run = inMountNamespace(
        "read-only",
        "mount -t tmpfs -o size=1m,mode=700 tmpfs \"$disk\" || exit 77\n"
        "mkdir -p \"$disk/.config/DerLastor\"\n"
        "printf '[General]\\nVariante=0\\n' > \"$disk/.config/DerLastor/DerLastor.ini\"\n"
        "mount -o remount,ro \"$disk\" || exit 77\n"
        "HOME=$disk XDG_CONFIG_HOME=$disk/.config \"$reader\" Variante 2\n");
    if (run.status == 77)
        GTEST_SKIP() << "cannot mount a read-only disk here";
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.output.startsWith(
        "told: Die Einstellungsdatei „" + QFile::encodeName(homePath()) +
        "/read-only/.config/DerLastor/DerLastor.ini“ kann nicht geschrieben werden: Der "
        "Datenträger ist schreibgeschützt.\n"))
        << run.output.toStdString();
}

namespace {

struct LinkCase {
    const char* name;
    // The link's text, and where a second link stands (relative to the home) when not empty.
    const char* linkText;
    const char* between;
};

void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.name;
}

class LinkedSettingsFile : public testing::TestWithParam<LinkCase> {};

// A dotfiles set-up: the settings file is a link into a folder of its own. A save replaces
// the file at the link's end, in that folder, and the link stays.
TEST_P(LinkedSettingsFile, StaysALinkAndItsFileGetsTheSave) {
    const QString file = store().fileName();
    const QString dotfiles = homePath() + "/dotfiles";
    QDir().mkpath(dotfiles);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile::remove(file);
    test_support::writeFile(dotfiles + "/DerLastor.ini", "[General]\nVariante=0\n");
    const QByteArray linkText = GetParam().linkText;
    if (*GetParam().between) {
        const QString between = homePath() + "/" + GetParam().between;
        QFile::remove(between);
        ASSERT_EQ(symlink("dotfiles/DerLastor.ini", QFile::encodeName(between).constData()), 0);
    }
    ASSERT_EQ(symlink(linkText.constData(), QFile::encodeName(file).constData()), 0);

    store().setObject("2", "Variante");
    struct stat info = {};
    ASSERT_EQ(lstat(QFile::encodeName(file).constData(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link was replaced by a file";
    char text[PATH_MAX] = {};
    EXPECT_EQ(readlink(QFile::encodeName(file).constData(), text, sizeof text - 1),
              linkText.size());
    EXPECT_EQ(QByteArray(text), linkText) << "the link leads where it led";
    EXPECT_EQ(readFile(dotfiles + "/DerLastor.ini"), "[General]\nVariante=2\n");
    EXPECT_EQ(readInNewProcess("Variante"), "2");
    EXPECT_EQ(QDir(dotfiles).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"DerLastor.ini"})
        << "no draft left";
    QFile::remove(file);
    QFile::remove(dotfiles + "/DerLastor.ini");
    if (*GetParam().between)
        QFile::remove(homePath() + "/" + GetParam().between);
}

INSTANTIATE_TEST_SUITE_P(
    Dotfiles, LinkedSettingsFile,
    testing::Values(LinkCase{"Relative", "../../dotfiles/DerLastor.ini", ""},
                    LinkCase{"ThroughASecondLink", "../../settings-link", "settings-link"}),
    [](const testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

} // namespace

namespace {

struct ModeCase {
    const char* name;
    // The config home given to the store, under the home; empty: XDG_CONFIG_HOME unset.
    const char* configHome;
    // The folders the store has to make, under the home.
    std::vector<const char*> made;
};

void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.name;
}

class CreatedModes : public testing::TestWithParam<ModeCase> {};

// What the store makes is the user's alone, whatever umask the launcher was started with.
TEST_P(CreatedModes, FoldersAre0700AndTheFile0600UnderUmask000) {
    const QString home = homePath() + "/umask-" + GetParam().name;
    QDir().mkpath(home);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    if (*GetParam().configHome)
        env.insert("XDG_CONFIG_HOME", home + "/" + GetParam().configHome);
    else
        env.remove("XDG_CONFIG_HOME");
    QProcess writer;
    writer.setProcessEnvironment(env);
    writer.setChildProcessModifier([] { umask(0); });
    writer.start(test_support::buildDir() + "/tests/bin/settings_reader", {"Variante", "2"});
    ASSERT_TRUE(writer.waitForFinished(20000));
    ASSERT_EQ(writer.readAllStandardOutput(), "2");

    const auto modeOf = [](const QString& path) {
        struct stat info = {};
        return lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777
                                                                      : 0xffff;
    };
    for (const char* folder : GetParam().made)
        EXPECT_EQ(modeOf(home + "/" + folder), 0700u) << folder;
    const QString file = home + "/" + GetParam().made.back() + "/DerLastor.ini";
    EXPECT_EQ(modeOf(file), 0600u);
}

INSTANTIATE_TEST_SUITE_P(
    Umask, CreatedModes,
    testing::Values(ModeCase{"Home", "", {".config", ".config/DerLastor"}},
                    ModeCase{"XdgConfigHome", "a/b", {"a", "a/b", "a/b/DerLastor"}}),
    [](const testing::TestParamInfo<ModeCase>& info) { return info.param.name; });

} // namespace
