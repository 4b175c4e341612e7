// The control script's "starten" alone, from its start until SOUNDCFG has rewritten LASTOR.CFG
// inside DOSBox-X, against DOSBox-X started by hand on the configuration the script wrote. Real
// DOSBox-X on PATH (the one scripts/dosbox-x fetched comes first when it is there), headless,
// with the app's SOUNDCFG.EXE and a game that waits for a key, so that neither run ends before
// it is measured. Runs of their own, with a stand-in for setsid that notes the clock, tell the
// script's own time from its start to the emulator's spawn. An optional argument names another
// script folder to measure in place of the built one (say, an older checkout's
// resources/script).
#include "bench/clock.h"
#include "bench/files.h"
#include "bench/ratio_table.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

using bench::Clock;
using bench::median;
using bench::millisSince;
using bench::writeFile;

namespace {

// mov ah,0; int 16h; int 20h: waits for a key, then ends (a .COM image).
const QByteArray waitingGame("\xb4\x00\xcd\x16\xcd\x20", 6);

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Polls closely, so that the poll adds little to what is measured; false after 30 s.
template <typename Done> bool waitClosely(Done done) {
    const auto start = Clock::now();
    while (!done()) {
        if (millisSince(start) > 30000)
            return false;
        QThread::usleep(250);
    }
    return true;
}

class Bench {
public:
    explicit Bench(const QString& base)
        : base_(base), data_(base + "/home/.local/share/DerLastor") {}

    bool setUp(const QString& scriptDir) {
        const QString built = QStringLiteral(DERLASTOR_BUILD_DIR) + "/share/derlastor";
        if (QProcess::execute("cp", {"-R", built, base_ + "/res"}) != 0)
            return false;
        if (!scriptDir.isEmpty() &&
            (!QDir(base_ + "/res/script").removeRecursively() ||
             QProcess::execute("cp", {"-R", scriptDir, base_ + "/res/script"}) != 0))
            return false;
        for (const char* edition : {"classic", "zenit"})
            if (!writeFile(base_ + "/res/game/" + edition + "/LASTOR.EXE", waitingGame))
                return false;
        const QString fetched = QStringLiteral(DERLASTOR_SOURCE_DIR) + "/.cache/dosbox-x/bin";
        path_ = QFile::exists(fetched + "/dosbox-x") ? fetched + ":/usr/bin:/bin"
                                                     : qEnvironmentVariable("PATH");
        const QString shim = base_ + "/shim";
        const QString setsid = QStandardPaths::findExecutable("setsid");
        if (setsid.isEmpty() || !QDir().mkpath(shim) ||
            !QFile::link(QStringLiteral(DERLASTOR_SETSID_STAMP), shim + "/setsid"))
            return false;
        stampedPath_ = shim + ':' + path_;
        stampEnv_ = {"DERLASTOR_BENCH_STAMP=" + base_ + "/stamp",
                     "DERLASTOR_BENCH_SETSID=" + setsid};
        const QString home = base_ + "/home";
        env_ = {"HOME=" + home,
                "XDG_CONFIG_HOME=" + home + "/.config",
                "XDG_DATA_HOME=" + home + "/.local/share",
                "PATH=" + path_,
                "SDL_VIDEODRIVER=dummy",
                "SDL_AUDIODRIVER=dummy",
                "DERLASTOR_MESSAGES=log"};
        return QDir().mkpath(home + "/.config/DerLastor") &&
               writeFile(home + "/.config/DerLastor/DerLastor.ini",
                         "[General]\nVariante=0\nAufl%F6sung=1\nDarstellung=0\nShader=0\n"
                         "Soundausgabe=1\nSoundausgabeZenit=0\n") &&
               runScript("initial") && readAll(data_ + "/emulator") == "dosbox-x\n";
    }

    // "starten" until LASTOR.CFG is rewritten, or with STAMPED until the script spawned the
    // emulator (setsid's stand-in took over); then the emulator is ended with its group.
    double byScript(bool stamped = false) {
        const QString stamp = base_ + "/stamp";
        if (!resetConfig() || (QFile::exists(stamp) && !QFile::remove(stamp)))
            return -1;
        const QStringList args{"/bin/bash", base_ + "/res/script/script.command", "starten"};
        const auto start = Clock::now();
        const pid_t script = stamped ? spawn(args, stampedPath_, stampEnv_) : spawn(args);
        const bool rewritten = script > 0 && waitClosely([&] { return rewrittenNow(); });
        double took = millisSince(start);
        if (stamped) {
            const long long spawned = readAll(stamp).trimmed().toLongLong();
            took = std::chrono::duration<double, std::milli>(std::chrono::nanoseconds(spawned) -
                                                             start.time_since_epoch())
                       .count();
        }
        int status = 0;
        if (script > 0)
            waitpid(script, &status, 0);
        const pid_t emulator = readAll(data_ + "/dosbox-x.pid").trimmed().toInt();
        if (emulator <= 0)
            return -1;
        kill(-emulator, SIGKILL);
        // In a session of its own and reaped by init: gone once its command line is.
        const bool gone = waitClosely(
            [&] { return readAll("/proc/" + QString::number(emulator) + "/cmdline").isEmpty(); });
        QFile::remove(data_ + "/dosbox-x.pid");
        return rewritten && gone && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? took : -1;
    }

    // DOSBox-X spawned by hand on the configuration the script wrote.
    double byHand() {
        if (!resetConfig())
            return -1;
        const auto start = Clock::now();
        const pid_t emulator = spawn({"dosbox-x", "--conf", data_ + "/dosbox-x.conf"});
        const bool rewritten = emulator > 0 && waitClosely([&] { return rewrittenNow(); });
        const double took = millisSince(start);
        if (emulator <= 0)
            return -1;
        kill(emulator, SIGKILL);
        waitpid(emulator, nullptr, 0);
        return rewritten ? took : -1;
    }

private:
    bool resetConfig() { return writeFile(data_ + "/classic/LASTOR.CFG", "NULL "); }
    bool rewrittenNow() { return readAll(data_ + "/classic/LASTOR.CFG").startsWith("FM 220"); }

    bool runScript(const char* word) {
        const pid_t pid = spawn({"/bin/bash", base_ + "/res/script/script.command", word});
        int status = 0;
        return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
               WEXITSTATUS(status) == 0;
    }

    // Runs ARGS (the program looked up on PATH) in the benchmark's environment, quietly; PATH
    // and further variables when given.
    pid_t spawn(const QStringList& args, const QString& path = {}, const QStringList& extra = {}) {
        std::vector<QByteArray> argBytes, envBytes;
        std::vector<char*> argv, envp;
        for (const QString& arg : args)
            argBytes.push_back(arg.toUtf8());
        for (const QString& entry : env_ + extra)
            envBytes.push_back(
                (!path.isEmpty() && entry.startsWith("PATH=") ? "PATH=" + path : entry).toUtf8());
        for (QByteArray& arg : argBytes)
            argv.push_back(arg.data());
        for (QByteArray& entry : envBytes)
            envp.push_back(entry.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        // posix_spawnp looks the program up on this process's PATH.
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", path_.toUtf8());
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        const bool started =
            posix_spawnp(&pid, argv[0], &quiet, nullptr, argv.data(), envp.data()) == 0;
        posix_spawn_file_actions_destroy(&quiet);
        qputenv("PATH", oldPath);
        return started ? pid : -1;
    }

    QString base_;
    QString data_;
    QString path_;
    QString stampedPath_;
    QStringList env_;
    QStringList stampEnv_;
};

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir base;
    Bench bench(base.path());
    if (!base.isValid() || !bench.setUp(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString())) {
        std::fprintf(stderr, "could not set up; is DOSBox-X on PATH (scripts/dosbox-x)?\n");
        return 1;
    }
    const int runs = 15;
    std::vector<double> script, hand, ratios, spawned;
    for (int i = 0; i < runs; ++i) {
        script.push_back(bench.byScript());
        hand.push_back(bench.byHand());
        spawned.push_back(bench.byScript(true));
        if (script.back() < 0 || hand.back() < 0 || spawned.back() < 0) {
            std::fprintf(stderr, "a run never saw LASTOR.CFG rewritten\n");
            return 1;
        }
        ratios.push_back(script.back() / hand.back());
    }
    std::printf("\"starten\" to SOUNDCFG's rewrite of LASTOR.CFG in DOSBox-X, headless, %d pairs\n",
                runs);
    std::printf("%-44s %10s %10s %8s\n", "measure", "ours (ms)", "limit (ms)", "ratio");
    std::printf("%-44s %10.0f %10.0f %8.2f\n", "starten vs DOSBox-X by hand (medians)",
                median(script), median(hand), median(script) / median(hand));
    std::printf("%-44s %10s %10s %8.2f\n", "median of the pairs' ratios", "", "", median(ratios));
    std::printf("%-44s %10.1f %10.1f\n", "script's start to the spawn (setsid), median",
                median(spawned), 5.0);
    return 0;
}
