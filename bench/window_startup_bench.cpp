#include "bench/ratio_table.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <poll.h>
#include <signal.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

// Launcher start until its window is shown, and until Start is usable, against a minimal Qt
// window; all on an X server of the benchmark's own, without a window manager.
// Shown: the X server maps the program's first top-level window, which it does once the
// program's event loop first hands over what it asked for, the window's show among it.
// Start usable: the launcher enables Start when its start-up check, queued after "initial",
// has ended; the same queue then begins the launch's settings write (its draft appears in
// the settings folder), so the draft marks that moment. The write's syncs, which the window
// does not wait for, are not counted.
// The first launcher runs from a copy of the build's layout whose control script does nothing.
// A second copy holds the real control script and game files, started as a returning user:
// every choice stored (but "Architektur", which the launch writes) and a data folder that an
// earlier start has filled.

namespace {

using Clock = std::chrono::steady_clock;

QString buildDir() {
    return QStringLiteral(DERLASTOR_BUILD_DIR);
}

bool copyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    const QDir source(from);
    for (const QString& name : source.entryList(QDir::Files)) {
        if (!QFile::copy(from + '/' + name, to + '/' + name))
            return false;
    }
    for (const QString& name : source.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!copyTree(from + '/' + name, to + '/' + name))
            return false;
    }
    return true;
}

bool fileContains(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll().contains(text);
}

bool writeFile(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// The X server, ended with the benchmark, and a connection that hears each top-level map.
class XServer {
public:
    bool start() {
        server_.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten",
                               "tcp", "-noreset"});
        if (!server_.waitForStarted())
            return false;
        QDeadlineTimer deadline(20000);
        while (!server_.canReadLine() && !deadline.hasExpired())
            server_.waitForReadyRead(100);
        display_ = ':' + server_.readLine().trimmed();
        if (display_.size() < 2)
            return false;
        int screen = 0;
        connection_ = xcb_connect(display_.constData(), &screen);
        if (xcb_connection_has_error(connection_))
            return false;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int i = 0; i < screen; ++i)
            xcb_screen_next(&screens);
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, screens.data->root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
        return true;
    }
    ~XServer() {
        if (connection_)
            xcb_disconnect(connection_);
        server_.kill();
        server_.waitForFinished();
    }
    QString display() const { return QString::fromLatin1(display_); }
    // What came before the next program's start does not count.
    void forgetEvents() {
        roundTrip();
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
            std::free(event);
    }
    // Whether a top-level window was mapped, waiting at most `millis`.
    bool mapped(int millis) {
        bool seen = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            seen = seen || (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            std::free(event);
        }
        if (seen || xcb_connection_has_error(connection_))
            return seen;
        pollfd ready{xcb_get_file_descriptor(connection_), POLLIN, 0};
        poll(&ready, 1, millis);
        return false;
    }

private:
    void roundTrip() {
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    QProcess server_;
    QByteArray display_;
    xcb_connection_t* connection_ = nullptr;
};

// Starts `program` and returns the microseconds until `done` holds (at most 30 s); then
// `settle` (not counted) and the end of the program and of what it started.
double timeUntil(
    XServer& x, const QString& program, const QStringList& args, const QProcessEnvironment& env,
    const std::function<bool()>& done, const std::function<bool()>& settle = [] { return true; }) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // A group of its own, so that the end takes the script runs it started along.
    process.setChildProcessModifier([] { setpgid(0, 0); });
    x.forgetEvents();
    const Clock::time_point start = Clock::now();
    process.start(program, args);
    process.waitForStarted();
    QDeadlineTimer deadline(30000);
    while (!done() && !deadline.hasExpired()) {
    }
    const double micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    while (!settle() && !deadline.hasExpired())
        QThread::usleep(200);
    if (process.processId() > 0)
        kill(-static_cast<pid_t>(process.processId()), SIGKILL);
    process.waitForFinished();
    return micros;
}

QProcessEnvironment environmentFor(const QString& home, const QString& runtime,
                                   const QString& display) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("DISPLAY", display);
    env.remove("WAYLAND_DISPLAY");
    env.insert("QT_QPA_PLATFORM", "xcb");
    return env;
}

// The median of each body's figures, `runs` rounds with the bodies in turn, so that the shared
// machine's drift touches them alike.
std::vector<double> mediansInTurn(int runs, const std::vector<std::function<double()>>& bodies) {
    std::vector<std::vector<double>> samples(bodies.size());
    for (int i = 0; i < runs; ++i) {
        for (std::size_t b = 0; b < bodies.size(); ++b)
            samples[b].push_back(bodies[b]());
    }
    std::vector<double> medians;
    for (std::vector<double>& s : samples)
        medians.push_back(bench::median(std::move(s)));
    return medians;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    XServer x;
    if (!x.start()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    QTemporaryDir root;
    // The launcher's own socket and the runtime folder must be the user's alone.
    QFile::setPermissions(root.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString share = root.path() + "/share/derlastor";
    const QString launcher = root.path() + "/bin/derlastor";
    if (!QDir().mkpath(root.path() + "/bin") ||
        !QFile::copy(buildDir() + "/bin/derlastor", launcher) ||
        !copyTree(buildDir() + "/share/derlastor/images", share + "/images")) {
        std::fprintf(stderr, "build the launcher first (target derlastor)\n");
        return 1;
    }
    if (!writeFile(share + "/script/script.command", "#!/bin/bash\n:\n"))
        return 1;
    const QString home = root.path() + "/home";
    const QProcessEnvironment env = environmentFor(home, root.path(), x.display());
    const QString settings = home + "/.config/DerLastor/DerLastor.ini";

    const QString real = root.path() + "/real";
    if (!QDir().mkpath(real + "/bin") || !QFile::copy(launcher, real + "/bin/derlastor") ||
        !copyTree(buildDir() + "/share/derlastor", real + "/share/derlastor"))
        return 1;
    QFile::setPermissions(real,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString realHome = real + "/home";
    const QProcessEnvironment realEnv = environmentFor(realHome, real, x.display());
    const QString realSettings = realHome + "/.config/DerLastor/DerLastor.ini";
    const QByteArray returning = "[General]\nAufl%F6sung=1\nDarstellung=0\nShader=0\n"
                                 "Soundausgabe=0\nSoundausgabeZenit=0\nVariante=0\n";
    const QDir realSettingsFolder = QFileInfo(realSettings).dir();
    const auto writeBegun = [&] {
        QThread::usleep(200);
        return !realSettingsFolder
                    .entryList({QStringLiteral(".DerLastor.ini-*")}, QDir::Files | QDir::Hidden)
                    .isEmpty() ||
               fileContains(realSettings, "Architektur=");
    };
    const auto written = [&] { return fileContains(realSettings, "Architektur="); };
    // The settings as an earlier start left them: not written since.
    const auto startReturning = [&] {
        writeFile(realSettings, returning);
        QFile stored(realSettings);
        if (stored.open(QIODevice::ReadWrite))
            stored.setFileTime(QDateTime::currentDateTime().addDays(-1),
                               QFileDevice::FileModificationTime);
        return timeUntil(x, real + "/bin/derlastor", {}, realEnv, writeBegun, written);
    };
    startReturning();
    const auto shown = [&] { return x.mapped(1); };
    const auto startFirst = [&] {
        QFile::remove(settings);
        return timeUntil(x, launcher, {}, env, shown,
                         [&] { return fileContains(settings, "Architektur="); });
    };
    const auto startPlain = [&] {
        return timeUntil(x, QStringLiteral(DERLASTOR_MINIMAL_WINDOW), {}, env, shown);
    };
    const auto startUnmeasured = [&] {
        return timeUntil(x, QStringLiteral(DERLASTOR_MINIMAL_WINDOW), {"unmeasured"}, env, shown);
    };
    const int runs = argc > 1 ? std::atoi(argv[1]) : 21;
    const std::vector<double> medians =
        mediansInTurn(runs, {startFirst, startPlain, startReturning, startUnmeasured});
    bench::printTable("Launcher start (median of " + std::to_string(runs) + ", in turn, Xvfb)",
                      "minimal win",
                      {{"start to window shown", medians[0], medians[1]},
                       {"returning user, real script, to Start usable", medians[2], medians[1]},
                       {"start, against a window with unmeasured text", medians[0], medians[3]}});
    return 0;
}
