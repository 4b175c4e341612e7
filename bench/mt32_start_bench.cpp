// What recognising the MT-32 ROMs adds to "starten": the real control script with the MT-32
// chosen, on a first start (every ROM read) and on a second one with nothing changed, against
// "starten" with FM synthesis chosen. The ROMs are random stand-ins of the real sizes (64 KiB
// control, 1 MiB PCM) that a copy of the script's table is taught; the emulator is the tests'
// stand-in, which the script finds first on PATH.
#include "bench/files.h"
#include "bench/ratio_table.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

using bench::writeFile;

namespace {

using Clock = std::chrono::steady_clock;

// A random stand-in of `size` bytes at `path`; answers the table row that recognises it.
QByteArray fakeRom(const QString& path, const char* role, qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(bytes.data()),
                                          size / sizeof(quint32));
    if (!writeFile(path, bytes))
        return {};
    return QByteArray("mt32\t") + role + "\tbench\t" + QByteArray::number(size) + '\t' +
           QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex() + '\n';
}

struct Home {
    QString root;
    QString data() const { return root + "/.local/share/DerLastor"; }
};

class Bench {
public:
    Bench(const QString& base) : base_(base) {}

    bool setUp() {
        const QString script = base_ + "/res/script";
        if (!QDir().mkpath(base_ + "/res") ||
            QProcess::execute(
                "cp", {"-R", QStringLiteral(DERLASTOR_BUILD_DIR) + "/share/derlastor/script",
                       base_ + "/res/"}) != 0)
            return false;
        QDir().mkpath(base_ + "/bin");
        QDir().mkpath(base_ + "/record");
        const QString standin = base_ + "/bin/dosbox-x";
        if (!QFile::copy(QStringLiteral(DERLASTOR_SOURCE_DIR) + "/tests/script/standin-dosbox-x",
                         standin) ||
            !QFile::setPermissions(standin, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return false;
        // A game to start: without one "starten" stops before the emulator.
        for (const char* edition : {"classic", "zenit"}) {
            const QString game = base_ + "/res/game/" + edition;
            if (!QDir().mkpath(game) || !writeFile(game + "/LASTOR.EXE", "\xcd\x20"))
                return false;
        }
        QDir().mkpath(base_ + "/roms");
        const QByteArray rows = fakeRom(base_ + "/roms/control", "control", 64 * 1024) +
                                fakeRom(base_ + "/roms/pcm", "pcm", 1024 * 1024);
        return writeFile(script + "/mt32-roms.tsv", rows, true) && makeHome(mt32_, "3") &&
               makeHome(fm_, "1");
    }

    // Microseconds of one "starten" in `home`; the emulator it started is ended afterwards.
    double start(const Home& home, bool firstStart) {
        if (firstStart) {
            QFile::remove(home.data() + "/mt32-roms.cache");
            QDir(home.data() + "/mt32-dosbox").removeRecursively();
        }
        QProcess script;
        QProcessEnvironment env;
        env.insert("HOME", home.root);
        env.insert("XDG_CONFIG_HOME", home.root + "/.config");
        env.insert("XDG_DATA_HOME", home.root + "/.local/share");
        env.insert("PATH", base_ + "/bin:/usr/bin:/bin");
        env.insert("STANDIN_RECORD", base_ + "/record");
        script.setProcessEnvironment(env);
        script.setStandardOutputFile(QProcess::nullDevice());
        script.setStandardErrorFile(QProcess::nullDevice());
        const auto before = Clock::now();
        script.start("/bin/bash", {base_ + "/res/script/script.command", "starten"});
        if (!script.waitForFinished(60000))
            return -1;
        const double micros =
            std::chrono::duration<double, std::micro>(Clock::now() - before).count();
        return endEmulator(home) ? micros : -1;
    }

    Home mt32_, fm_;

private:
    bool makeHome(Home& home, const char* sound) {
        home.root = base_ + "/home-" + sound;
        const QString roms = home.data() + "/mt32";
        return QDir().mkpath(home.root + "/.config/DerLastor") && QDir().mkpath(roms + "/sub") &&
               QFile::copy(base_ + "/roms/control", roms + "/sub/CTRL_MT32_1_07.ROM") &&
               QFile::copy(base_ + "/roms/pcm", roms + "/pcm_mt32.rom") &&
               writeFile(home.root + "/.config/DerLastor/DerLastor.ini",
                         QByteArray("[General]\nVariante=0\nAufl%F6sung=1\nDarstellung=0\n"
                                    "Shader=0\nSoundausgabeZenit=0\nSoundausgabe=") +
                             sound + '\n');
    }

    // The stand-in runs in a session of its own, which nobody here reaps: it counts as gone
    // once its command line is empty.
    bool endEmulator(const Home& home) {
        QFile pidFile(home.data() + "/dosbox-x.pid");
        const pid_t pid =
            pidFile.open(QIODevice::ReadOnly) ? pidFile.readAll().trimmed().toInt() : 0;
        pidFile.close();
        if (pid <= 0)
            return false;
        kill(-pid, SIGKILL);
        QDeadlineTimer deadline(30000);
        QFile cmdline("/proc/" + QString::number(pid) + "/cmdline");
        while (cmdline.open(QIODevice::ReadOnly) && !cmdline.readAll().isEmpty()) {
            cmdline.close();
            if (deadline.hasExpired())
                return false;
            QThread::usleep(500);
        }
        return pidFile.remove();
    }

    QString base_;
};

} // namespace

int main() {
    QTemporaryDir base;
    Bench bench(base.path());
    if (!base.isValid() || !bench.setUp()) {
        std::fprintf(stderr, "could not set up the benchmark (built resources?)\n");
        return 1;
    }
    const int runs = 15;
    std::vector<double> first, second, fm;
    // In turn, so that a drift of the machine's speed touches all three alike; the first
    // round only warms up.
    for (int i = 0; i <= runs; ++i) {
        const double a = bench.start(bench.mt32_, true);
        const double b = bench.start(bench.mt32_, false);
        const double c = bench.start(bench.fm_, false);
        if (a < 0 || b < 0 || c < 0) {
            std::fprintf(stderr, "a start failed; see the script.log in %s\n",
                         qPrintable(base.path()));
            base.setAutoRemove(false);
            return 1;
        }
        if (i == 0)
            continue;
        first.push_back(a);
        second.push_back(b);
        fm.push_back(c);
    }
    bench::printTable(
        "starten with the MT-32 chosen, median of " + std::to_string(runs) + " runs", "FM (us)",
        {{"first start (ROMs read)", bench::median(first), bench::median(fm)},
         {"second start (nothing changed)", bench::median(second), bench::median(fm)}});
    return 0;
}
