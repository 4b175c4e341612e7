/*
 * Runs small shell scripts through syncShellExec and judges the calls by the files the scripts
 * leave behind. Those files are read straight after the call, with no polling, so the tests also
 * rely on syncShellExec returning only once the script has ended. The output path is passed as an
 * argument, except where the arguments themselves are tested.
 */
#include "emulator_control/script_runner.h"
#include "tests/support/files.h"
#include "tests/support/temp_home.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <thread>

using emulator_control::syncShellExec;
using test_support::homePath;
using test_support::readFile;
using test_support::writeFile;

namespace {

QString script(const QString& name, const QByteArray& body) {
    const QString path = homePath() + "/scripts/" + name;
    writeFile(path, body);
    return path;
}

} // namespace

// 64 MiB (67108864 bytes) is far more than a pipe holds: if the output went into a pipe that
// nobody reads, head would block and "done" would never be written.
TEST(ScriptRunner, ReturnsWhileTheScriptFloodsStandardOutput) {
    const QString out = homePath() + "/flood.done";
    syncShellExec(script("flood.sh", "head -c 67108864 /dev/zero\necho done > \"$1\"\n"), {out});
    EXPECT_EQ(readFile(out), "done\n");
}

TEST(ScriptRunner, PassesArgumentsUnchanged) {
    const QString out = homePath() + "/args.out";
    // A bar follows each value, the count first: one argument gives "1|...|", while splitting at
    // blanks would raise the count. The output path comes through the environment so that it is
    // not counted.
    const QString reader = script("args.sh", "printf '%s|' \"$#\" \"$@\" > \"$ARGS_OUT\"\n");
    qputenv("ARGS_OUT", out.toUtf8());

    const QString hostile = QStringLiteral("a b 'c' \"d\" $HOME `id` ; rm -rf x\nzweite Zeile ö");
    syncShellExec(reader, {hostile});
    EXPECT_EQ(QString::fromUtf8(readFile(out)), "1|" + hostile + "|");

    syncShellExec(reader);
    EXPECT_EQ(readFile(out), "0|");
    qunsetenv("ARGS_OUT");
}

TEST(ScriptRunner, MissingOrFailingScriptReturnsNormally) {
    const QString out = homePath() + "/failing.out";
    syncShellExec(homePath() + "/does/not/exist.command", {"initial"});
    syncShellExec(script("fail.sh", "echo failed >> \"$1\"\nexit 17\n"), {out});
    syncShellExec(script("killed.sh", "echo killed >> \"$1\"\nkill -9 $$\n"), {out});
    // Each failing script ran, and the runner still runs the next one.
    syncShellExec(script("after.sh", "echo after >> \"$1\"\n"), {out});
    EXPECT_EQ(readFile(out), "failed\nkilled\nafter\n");
}

TEST(ScriptRunner, InheritsTheWorkingDirectory) {
    const QString out = homePath() + "/cwd.out";
    const QString previous = QDir::currentPath();
    QDir::setCurrent(homePath());
    syncShellExec(script("cwd.sh", "pwd > \"$1\"\n"), {out});
    QDir::setCurrent(previous);
    EXPECT_EQ(readFile(out).trimmed(), QDir(homePath()).canonicalPath().toUtf8());
}

// Each script waits (bounded) for the other's marker: both only finish quickly when the
// two calls really run at the same time.
TEST(ScriptRunner, CallsFromTwoThreadsOverlap) {
    // 600 turns of 0.1 seconds bound the wait to about a minute. If the calls ran one after the
    // other, the first script would give up and leave the empty marker of its touch instead of
    // "met".
    const QString waiter = script("meet.sh", "touch \"$1\"\n"
                                             "for _ in $(seq 600); do\n"
                                             "  [ -e \"$2\" ] && { echo met > \"$1\"; exit 0; }\n"
                                             "  sleep 0.1\n"
                                             "done\n");
    const QString a = homePath() + "/a.mark";
    const QString b = homePath() + "/b.mark";
    std::thread background([&] { syncShellExec(waiter, {a, b}); });
    syncShellExec(waiter, {b, a});
    background.join();
    EXPECT_EQ(readFile(a), "met\n");
    EXPECT_EQ(readFile(b), "met\n");
}
