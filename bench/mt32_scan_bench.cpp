// How the MT-32 ROM scan grows with the folder: the real control script's check of the ROM
// folder with 1,000 and 10,000 files, once with nothing known (every file read) and once more
// with nothing changed (none read), against find and sha1sum over the same files, the least a
// first look can cost. Every file has the size of a ROM that a copy of the script's table is
// taught, so each one must be read once, and remembered. The empty folder shows what the
// script costs before it looks.
#include "bench/files.h"
#include "bench/ratio_table.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using bench::writeFile;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int romSize = 1024;

class Bench {
public:
    explicit Bench(const QString& base) : base_(base) {}

    bool setUp() {
        return QDir().mkpath(base_ + "/res") &&
               QProcess::execute(
                   "cp", {"-R", QStringLiteral(DERLASTOR_BUILD_DIR) + "/share/derlastor/script",
                          base_ + "/res/"}) == 0 &&
               writeFile(base_ + "/res/script/mt32-roms.tsv",
                         "mt32\tcontrol\tbench\t" + QByteArray::number(romSize) + '\t' +
                             QByteArray(40, 'a') + '\n',
                         true);
    }

    // A home whose ROM folder holds `files` files of the taught size, none of them the ROM.
    bool makeHome(int files) {
        const QString roms = this->roms(files);
        if (!QDir().mkpath(roms) || !QDir().mkpath(home(files) + "/.config/DerLastor"))
            return false;
        for (int i = 0; i < files; ++i) {
            QByteArray bytes(romSize, 'x');
            bytes.replace(0, 12, QByteArray::number(i).leftJustified(12, ' '));
            if (!writeFile(roms + "/dump-" + QString::number(i) + ".rom", bytes))
                return false;
        }
        return true;
    }

    // Microseconds of find and sha1sum over the folder's files.
    double findAndHash(int files) const {
        QProcess find;
        find.setStandardOutputFile(QProcess::nullDevice());
        find.setStandardErrorFile(QProcess::nullDevice());
        const auto before = Clock::now();
        find.start("/usr/bin/env", {"PATH=/usr/bin:/bin", "find", roms(files), "-type", "f",
                                    "-exec", "sha1sum", "--", "{}", "+"});
        if (!find.waitForFinished(600000) || find.exitCode() != 0)
            return -1;
        return std::chrono::duration<double, std::micro>(Clock::now() - before).count();
    }

    // Microseconds of one check of the folder; `fresh` forgets what the last one read.
    double check(int files, bool fresh) {
        const QString data = home(files) + "/.local/share/DerLastor";
        if (fresh)
            QFile::remove(data + "/mt32-roms.cache");
        QProcess script;
        QProcessEnvironment env;
        env.insert("HOME", home(files));
        env.insert("XDG_CONFIG_HOME", home(files) + "/.config");
        env.insert("XDG_DATA_HOME", home(files) + "/.local/share");
        env.insert("PATH", "/usr/bin:/bin");
        script.setProcessEnvironment(env);
        script.setStandardOutputFile(QProcess::nullDevice());
        script.setStandardErrorFile(QProcess::nullDevice());
        const auto before = Clock::now();
        script.start("/bin/bash", {base_ + "/res/script/script.command", "mt32_pruefen"});
        if (!script.waitForFinished(600000) || script.exitCode() != 0)
            return -1;
        return std::chrono::duration<double, std::micro>(Clock::now() - before).count();
    }

private:
    QString home(int files) const { return base_ + "/home-" + QString::number(files); }
    QString roms(int files) const { return home(files) + "/.local/share/DerLastor/mt32"; }
    QString base_;
};

} // namespace

int main() {
    QTemporaryDir base;
    Bench bench(base.path());
    const std::vector<int> sizes{0, 1000, 10000};
    bool ready = base.isValid() && bench.setUp();
    for (const int files : sizes)
        ready = ready && bench.makeHome(files);
    if (!ready) {
        std::fprintf(stderr, "could not set up the benchmark (built resources?)\n");
        return 1;
    }
    // The median of a few rounds of each: the first check reads every file, so fewer of it.
    const auto median = [](std::vector<double> runs) {
        std::sort(runs.begin(), runs.end());
        return runs[runs.size() / 2];
    };
    std::vector<double> first, second, tools;
    for (const int files : sizes) {
        std::vector<double> fresh, again, plain;
        for (int i = 0; i < 3; ++i)
            fresh.push_back(bench.check(files, true));
        for (int i = 0; i < 5; ++i) {
            again.push_back(bench.check(files, false));
            plain.push_back(bench.findAndHash(files));
        }
        first.push_back(median(fresh));
        second.push_back(median(again));
        tools.push_back(median(plain));
        if (*std::min_element(fresh.begin(), fresh.end()) < 0 ||
            *std::min_element(again.begin(), again.end()) < 0 ||
            *std::min_element(plain.begin(), plain.end()) < 0) {
            std::fprintf(stderr, "a check failed in %s\n", qPrintable(base.path()));
            base.setAutoRemove(false);
            return 1;
        }
    }
    // The goal: at most 3 times find and sha1sum, first look and unchanged.
    bench::printTable("MT-32 ROM folder check, files of a ROM's size", "find+sha1sum (us)",
                      {{"empty folder", first[0], tools[0]},
                       {"1,000 files, first check (each read)", first[1], tools[1]},
                       {"10,000 files, first check (each read)", first[2], tools[2]},
                       {"1,000 files, nothing changed", second[1], tools[1]},
                       {"10,000 files, nothing changed", second[2], tools[2]}});
    return 0;
}
