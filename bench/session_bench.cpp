// A game session's two waits against their natural limits, with the real control script and
// the emulator it finds (classic DOSBox on a bare Debian machine):
// - Start pressed until the emulator is listed, against starting the same emulator by hand
//   with the configuration the script wrote;
// - the emulator's end until the buttons are back, against one read of the process listing
//   (the watcher's probe sleeps a second between reads, so up to a second more is expected).
#include "bench/bare_listing.h"
#include "bench/built_window.h"
#include "bench/in_process.h"
#include "bench/ratio_table.h"
#include "emulator_control/settings/settings_store.h"
#include "main_window/view_controller.h"
#include "platform/system_info.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using bench::useHeadlessHome;
using bench::waitFor;

namespace {

using Clock = std::chrono::steady_clock;

struct Samples {
    std::vector<double> micros;
    double median() const { return bench::median(micros); }
    double worst() const {
        return micros.empty() ? 0 : *std::max_element(micros.begin(), micros.end());
    }
};

double since(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// The same test for both sides, and cheaper than the launcher's probe: a process whose
// command line begins with `text`, which is the emulator itself and not the shell that is
// about to become it.
bool listed(const QByteArray& text) {
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!entry.front().isDigit())
            continue;
        QFile file("/proc/" + entry + "/cmdline");
        if (file.open(QIODevice::ReadOnly) && file.readAll().replace('\0', ' ').startsWith(text))
            return true;
    }
    return false;
}

pid_t recordedPid() {
    QFile file(platform::applicationDataFolder() + "/dosbox-x.pid");
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toInt() : 0;
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    useHeadlessHome(home.path());
    QApplication app(argc, argv);

    const std::unique_ptr<ViewController> window = bench::builtWindow();
    if (!window)
        return 1;
    ViewController& controller = *window;
    const QString data = platform::applicationDataFolder();
    const QByteArray ours = ("dosbox-x --conf " + data + "/").toUtf8();
    auto atRest = [&] {
        return !controller.button_starten->isHidden() && controller.button_stoppen->isHidden();
    };

    const int runs = 8;
    Samples start, end, byHand, ps;
    for (int i = 0; i < runs; ++i) {
        const auto pressed = Clock::now();
        controller.button_starten->click();
        if (!waitFor([&] { return listed(ours); })) {
            std::fprintf(stderr, "the emulator never appeared; see %s/script.log\n",
                         qPrintable(data));
            return 1;
        }
        start.micros.push_back(since(pressed));

        // Let the "starten" run finish, as it does long before a game ends; the delay spreads
        // the ends over the watcher's second between probes.
        QThread::msleep(300 + i * 1000 / runs);
        const pid_t pid = recordedPid();
        // kill(-0) would hit this benchmark's own process group.
        if (pid <= 0) {
            std::fprintf(stderr, "no emulator pid recorded; see %s/script.log\n", qPrintable(data));
            return 1;
        }
        const auto ended = Clock::now();
        kill(-pid, SIGKILL);
        if (!waitFor(atRest))
            return 1;
        end.micros.push_back(since(ended));
    }

    // By hand: the emulator the script chose, under the same name, with the same file.
    const QByteArray conf = (data + "/dosbox.conf").toUtf8();
    const QByteArray name = "dosbox-x --conf " + conf;
    char* const args[] = {const_cast<char*>(name.constData()), const_cast<char*>("-conf"),
                          const_cast<char*>(conf.constData()), nullptr};
    for (int i = 0; i < runs; ++i) {
        const auto spawned = Clock::now();
        pid_t pid = -1;
        if (posix_spawnp(&pid, "dosbox", nullptr, nullptr, args, environ) != 0)
            return 1;
        waitFor([&] { return listed(ours); });
        byHand.micros.push_back(since(spawned));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    for (int i = 0; i < runs; ++i) {
        const auto before = Clock::now();
        bench::barePs();
        ps.micros.push_back(since(before));
    }

    bench::printTable("game session, median of " + std::to_string(runs) + " runs", "limit (us)",
                      {{"Start pressed to emulator listed", start.median(), byHand.median()},
                       {"emulator end to buttons restored", end.median(), ps.median()}});
    std::printf("worst case: start %.0f us (by hand %.0f us), end %.0f us\n", start.worst(),
                byHand.worst(), end.worst());
    return 0;
}
