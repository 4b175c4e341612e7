// How long the window stops answering while a pop-up changes: the real launcher with the real
// control script on an X server of its own under openbox, each pop-up opened, moved one item and
// closed by keys as a player does, while the window is pinged with _NET_WM_PING as a window
// manager does to call a window "not responding". Per change the longest round trip; each
// pop-up against the Edition's, whose change runs no script word. Every pop-up goes one item
// down and back up each round, the pop-ups in turn, after a round that is not counted.
#include "bench/ratio_table.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

struct PopUp {
    const char* name;
    const char* key;
};

// The Edition first: a change of it shows the other sound pop-up, so it is back before that
// one's turn.
constexpr PopUp popUps[] = {{"Edition", "alt+e"},
                            {"Auflösung", "alt+a"},
                            {"Darstellung", "alt+s"},
                            {"Shader", "alt+h"},
                            {"Soundausgabe", "alt+o"}};

bool waitUntil(const std::function<bool()>& done, int millis = 20000) {
    QDeadlineTimer deadline(millis);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

QByteArray output(const QProcessEnvironment& env, const QString& program, const QStringList& args) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, args);
    process.waitForFinished(20000);
    return process.readAllStandardOutput().trimmed();
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// A process that ends with the benchmark.
struct Child {
    QProcess process;
    ~Child() {
        process.kill();
        process.waitForFinished();
    }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
    QTemporaryDir root;
    Child server;
    server.process.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten",
                                  "tcp", "-noreset"});
    if (!server.process.waitForStarted() || !waitUntil([&] {
            return server.process.canReadLine() || server.process.waitForReadyRead(10);
        })) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    const QByteArray display = ':' + server.process.readLine().trimmed();

    const QString home = root.path() + "/home";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", QString::fromLatin1(display));
    env.remove("WAYLAND_DISPLAY");
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    env.insert("XDG_RUNTIME_DIR", root.path());

    Child manager;
    manager.process.setProcessEnvironment(env);
    manager.process.setStandardOutputFile(QProcess::nullDevice());
    manager.process.setStandardErrorFile(QProcess::nullDevice());
    manager.process.start("openbox", {});
    if (!waitUntil([&] {
            return output(env, "xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"})
                .contains("window id");
        })) {
        std::fprintf(stderr, "openbox did not start\n");
        return 1;
    }

    // A returning player: every choice stored, on its first item.
    const QString settings = home + "/.config/DerLastor/DerLastor.ini";
    writeFile(settings, "[General]\nAufl%F6sung=0\nDarstellung=0\nShader=0\n"
                        "Soundausgabe=0\nSoundausgabeZenit=0\nVariante=0\n");
    Child launcher;
    launcher.process.setProcessEnvironment(env);
    launcher.process.setStandardOutputFile(QProcess::nullDevice());
    launcher.process.setStandardErrorFile(QProcess::nullDevice());
    launcher.process.start(QStringLiteral(DERLASTOR_BUILD_DIR) + "/bin/derlastor", {});
    QByteArray window;
    if (!launcher.process.waitForStarted() || !waitUntil([&] {
            window = output(env, "xdotool",
                            {"search", "--onlyvisible", "--pid",
                             QString::number(launcher.process.processId()), "--name", "."})
                         .split('\n')
                         .last();
            return !window.isEmpty() && readAll(settings).contains("Architektur=");
        })) {
        std::fprintf(stderr, "the launcher showed no usable window (build target derlastor)\n");
        return 1;
    }
    output(env, "xdotool", {"windowactivate", "--sync", QString::fromLatin1(window)});

    Child pinger;
    pinger.process.setProcessEnvironment(env);
    pinger.process.start(QStringLiteral(DERLASTOR_NET_WM_PING), {QString::fromLatin1(window)});
    // The longest round trip since the last call, in microseconds.
    const auto longest = [&]() -> double {
        pinger.process.write("\n");
        pinger.process.waitForBytesWritten();
        if (!waitUntil([&] {
                return pinger.process.canReadLine() || pinger.process.waitForReadyRead(10);
            }))
            return -1;
        return pinger.process.readLine().trimmed().toDouble();
    };

    std::map<std::string, std::vector<double>> trips;
    bool unchanged = false;
    for (int round = 0; round <= rounds; ++round) {
        for (const PopUp& popUp : popUps) {
            for (const char* step : {"Down", "Up"}) {
                const QByteArray before = readAll(settings);
                longest();
                output(env, "xdotool",
                       {"key", "--delay", "40", popUp.key, "alt+Down", step, "Return"});
                // Stored, and the word that follows it given time to end.
                unchanged |= !waitUntil([&] { return readAll(settings) != before; }, 5000);
                QThread::msleep(500);
                const double trip = longest();
                if (round > 0)
                    trips[popUp.name].push_back(trip);
            }
        }
    }
    if (unchanged)
        std::fprintf(stderr, "a change was not stored: the keys did not reach a pop-up\n");

    const double edition = bench::median(trips["Edition"]);
    std::printf("Longest _NET_WM_PING round trip per pop-up change (%d rounds, down and up, "
                "openbox)\n",
                rounds);
    std::printf("%-14s %10s %10s %10s %22s\n", "pop-up", "min (ms)", "median", "max",
                "median / Edition's");
    for (const PopUp& popUp : popUps) {
        std::vector<double>& samples = trips[popUp.name];
        std::sort(samples.begin(), samples.end());
        std::printf("%-14s %10.1f %10.1f %10.1f %22.2f\n", popUp.name, samples.front() / 1000,
                    bench::median(samples) / 1000, samples.back() / 1000,
                    bench::median(samples) / edition);
    }
    return unchanged ? 1 : 0;
}
