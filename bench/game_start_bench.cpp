// Start pressed until the game's first moment, against DOSBox-X started by hand with the same
// configuration, headless, with the real control script and the DOSBox-X on PATH (the one
// scripts/dosbox-x fetched comes first when it is there). The game is
// a small DOS program that creates a file the moment it starts (the stand-in game shows its
// first text then) and ends. A third column starts DOSBox-X by hand with the configuration as
// it was before the quick-start keys (no fastbioslogo, a MIDI device probed, the hard disk
// data rate limit).
#include "bench/built_window.h"
#include "bench/clock.h"
#include "bench/in_process.h"
#include "bench/ratio_table.h"
#include "emulator_control/settings/settings_store.h"
#include "main_window/view_controller.h"
#include "platform/system_info.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

using bench::Clock;
using bench::median;
using bench::millisSince;
using bench::useHeadlessHome;
using bench::waitFor;

namespace {

// mov ah,3Ch; xor cx,cx; mov dx,name; int 21h; int 20h; name: "MARK",0 (a .COM image).
const QByteArray markingGame("\xb4\x3c\x31\xc9\xba\x0b\x01\xcd\x21\xcd\x20MARK\0", 16);

// DOSBox-X by hand: from spawning it until the game has made its mark; it then ends by itself.
double byHand(const QString& conf, const QString& mark) {
    QFile::remove(mark);
    const QByteArray path = conf.toUtf8();
    char* const args[] = {const_cast<char*>("dosbox-x"), const_cast<char*>("--conf"),
                          const_cast<char*>(path.constData()), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const auto spawned = Clock::now();
    pid_t pid = -1;
    const bool started = posix_spawnp(&pid, "dosbox-x", &quiet, nullptr, args, environ) == 0;
    posix_spawn_file_actions_destroy(&quiet);
    if (!started)
        return -1;
    const bool marked = waitFor([&] { return QFile::exists(mark); });
    const double took = millisSince(spawned);
    waitpid(pid, nullptr, 0);
    return marked ? took : -1;
}

// The configuration without the keys that shorten the start.
QByteArray asBefore(QByteArray conf) {
    for (const char* line :
         {"fastbioslogo=true\n", "mididevice=none\n", "hard drive data rate limit=0\n"})
        conf.replace(line, "");
    return conf;
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    useHeadlessHome(home.path());
    const QString fetched = QStringLiteral(DERLASTOR_SOURCE_DIR) + "/.cache/dosbox-x/bin";
    if (QFile::exists(fetched + "/dosbox-x"))
        qputenv("PATH", (fetched + ':').toUtf8() + qgetenv("PATH"));
    QApplication app(argc, argv);
    emulator_control::SettingsStore::standard().setObject("0", "Variante");
    emulator_control::SettingsStore::standard().setObject("1", "Soundausgabe");

    const std::unique_ptr<ViewController> window = bench::builtWindow();
    if (!window)
        return 1;
    ViewController& controller = *window;
    const QString data = platform::applicationDataFolder();
    QFile note(data + "/emulator");
    if (!note.open(QIODevice::ReadOnly) || note.readAll() != "dosbox-x\n") {
        std::fprintf(stderr, "no DOSBox-X on PATH (scripts/dosbox-x fetches one)\n");
        return 1;
    }
    QFile game(data + "/classic/LASTOR.EXE");
    if (!game.open(QIODevice::WriteOnly | QIODevice::Truncate) || game.write(markingGame) != 16)
        return 1;
    game.close();
    const QString mark = data + "/classic/MARK";
    auto atRest = [&] {
        return !controller.button_starten->isHidden() && controller.button_stoppen->isHidden();
    };

    const QString conf = data + "/dosbox-x.conf";
    const QString before = data + "/before.conf";
    QFile generated(conf);
    QFile old(before);
    if (!generated.open(QIODevice::ReadOnly) || !old.open(QIODevice::WriteOnly))
        return 1;
    old.write(asBefore(generated.readAll()));
    old.close();

    const int runs = 8;
    std::vector<double> launcher, hand, handBefore;
    for (int i = 0; i < runs; ++i) {
        QFile::remove(mark);
        const auto pressed = Clock::now();
        controller.button_starten->click();
        if (!waitFor([&] { return QFile::exists(mark); })) {
            std::fprintf(stderr, "the game never started; see %s/script.log\n", qPrintable(data));
            return 1;
        }
        launcher.push_back(millisSince(pressed));
        if (!waitFor(atRest))
            return 1;
        hand.push_back(byHand(conf, mark));
        handBefore.push_back(byHand(before, mark));
        if (hand.back() < 0 || handBefore.back() < 0) {
            std::fprintf(stderr, "DOSBox-X by hand never started the game\n");
            return 1;
        }
    }

    const double ours = median(launcher);
    const double limit = median(hand);
    std::printf("Start to the game's first moment in DOSBox-X, headless, median of %d runs\n",
                runs);
    std::printf("%-44s %10s %10s %8s\n", "measure", "ours (ms)", "limit (ms)", "ratio");
    std::printf("%-44s %10.0f %10.0f %8.2f\n", "Start pressed vs DOSBox-X by hand", ours, limit,
                ours / limit);
    std::printf("%-44s %10.0f %10.0f %8.2f\n", "by hand: quick-start keys vs as before", limit,
                median(handBefore), limit / median(handBefore));
    return 0;
}
