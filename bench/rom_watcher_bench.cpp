// What the window's watch on the ROM folder costs, with the real control script's check:
// - the first watch of 10,000 subfolders, made at once while the window is open and found by a
//   window's start-up: the longest the GUI thread stays away from its event loop;
// - one change (a subfolder renamed) with 10,000 subfolders in the folder: the longest the
//   GUI thread stays away from its event loop, read from a timer that ticks each millisecond;
// - a storm of 20 renames a second for 10 s, in a folder of a few subfolders and in one of
//   10,000: the processor time of the launcher's threads and the scripts they ran, as a share
//   of one core, against the same 10 s without a change.
#include "bench/built_window.h"
#include "bench/in_process.h"
#include "bench/ratio_table.h"
#include "main_window/roms/rom_folder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include <sys/resource.h>

using bench::useHeadlessHome;

namespace {

double cpuSeconds() {
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    rusage self = {};
    rusage children = {};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    return seconds(self.ru_utime) + seconds(self.ru_stime) + seconds(children.ru_utime) +
           seconds(children.ru_stime);
}

void makeSubfolders(const QString& folder, int count) {
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i)
        QDir().mkdir(folder + "/sub" + QString::number(i));
}

void runFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop for `ms`; the longest gap between two ticks of a timer due each
// millisecond, in milliseconds.
double longestStall(int ms) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    qint64 longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    tick.start(1);
    runFor(ms);
    return double(longest) / 1e6;
}

// The share of a core spent over `ms` while another thread renames a subfolder of `folder`
// `perSecond` times a second (none: an idle run).
double shareOfACore(const QString& folder, int perSecond, int ms) {
    std::atomic<bool> done = false;
    std::thread renamer([&] {
        if (perSecond == 0)
            return;
        QString name = folder + "/sub0";
        for (int i = 0; !done; ++i) {
            const QString next = folder + "/sub0-" + QString::number(i);
            QDir().rename(name, next);
            name = next;
            std::this_thread::sleep_for(std::chrono::milliseconds(1000 / perSecond));
        }
        QDir().rename(name, folder + "/sub0");
    });
    // The renames that reach the window before the end are counted; a check still running
    // then is not.
    const double before = cpuSeconds();
    runFor(ms);
    const double spent = cpuSeconds() - before;
    done = true;
    renamer.join();
    // The last checks and their rests (up to twenty times a check's time), before the next
    // measure.
    longestStall(10000);
    return spent / (ms / 1000.0);
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    useHeadlessHome(home.path());
    QApplication app(argc, argv);
    const int changes = argc > 1 ? std::atoi(argv[1]) : 15;

    const QString folder = main_window::romFolderPath();
    makeSubfolders(folder, 3);
    std::unique_ptr<ViewController> window = bench::builtWindow();
    if (!window)
        return 1;
    longestStall(3000);
    const double idleFew = shareOfACore(folder, 0, 10000);
    const double stormFew = shareOfACore(folder, 20, 10000);

    makeSubfolders(folder, 10000);
    const double firstWatch = longestStall(10000);
    std::vector<double> stalls;
    for (int i = 0; i < changes; ++i) {
        const QString name = folder + "/sub" + QString::number(100 + i);
        QDir().rename(name, name + "-x");
        // Past the watcher's settling second and the check that follows.
        stalls.push_back(longestStall(2500));
    }
    longestStall(10000);
    const double idleMany = shareOfACore(folder, 0, 10000);
    const double stormMany = shareOfACore(folder, 20, 10000);

    window.reset();
    const std::unique_ptr<ViewController> second = bench::builtWindow();
    const double startUpWatch = longestStall(10000);

    std::sort(stalls.begin(), stalls.end());
    std::printf("ROM folder watch with the real check (%zu single changes)\n", stalls.size());
    std::printf("%-52s %8s %8s %8s\n", "measure", "min", "median", "max");
    std::printf("%-52s %8.1f %8.1f %8.1f\n",
                "GUI thread away on one change, 10,000 subfolders (ms)", stalls.front(),
                bench::median(stalls), stalls.back());
    std::printf("%-52s %8.1f\n", "GUI thread away, 10,000 made at once (ms)", firstWatch);
    std::printf("%-52s %8.1f\n", "GUI thread away, start-up with 10,000 (ms)", startUpWatch);
    std::printf("%-52s %8s %8s\n", "share of a core over 10 s", "storm", "idle");
    std::printf("%-52s %7.1f%% %7.1f%%\n", "20 renames/s, 3 subfolders", stormFew * 100,
                idleFew * 100);
    std::printf("%-52s %7.1f%% %7.1f%%\n", "20 renames/s, 10,000 subfolders", stormMany * 100,
                idleMany * 100);
    return 0;
}
