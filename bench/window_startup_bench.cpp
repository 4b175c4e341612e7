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
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Launcher start until its window is shown, and until Start is usable, against a minimal Qt
// window; all on an X server of the benchmark's own, without a window manager.
// Mapped: the server maps the program's first top-level window. Shown: the first drawing into
// a mapped window, the first frame, as the server's damage report tells it.
// Start usable: the launcher enables Start when its start-up check, queued after "initial",
// has ended; the same queue then begins the launch's settings write (its draft appears in
// the settings folder), so the draft marks that moment, or the first frame if that is later.
// The write's syncs, which the window does not wait for, are not counted.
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

// The X server, ended with the benchmark, and a connection that hears each top-level window's
// map and first drawing.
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
        const xcb_query_extension_reply_t* damage =
            xcb_get_extension_data(connection_, &xcb_damage_id);
        if (!damage || !damage->present)
            return false;
        std::free(xcb_damage_query_version_reply(
            connection_, xcb_damage_query_version(connection_, 1, 1), nullptr));
        damageNotify_ = damage->first_event + XCB_DAMAGE_NOTIFY;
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
        mapped_.reset();
        painted_.reset();
    }
    // Reads what the server told, waiting at most `millis` when it has told nothing new.
    void follow(int millis) {
        bool told = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            told = true;
            const uint8_t type = event->response_type & 0x7f;
            const Clock::time_point now = Clock::now();
            if (type == XCB_CREATE_NOTIFY) {
                // Whatever draws into the window from now on is reported, once.
                const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
                xcb_damage_create(connection_, xcb_generate_id(connection_), created->window,
                                  XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(connection_);
            } else if (type == XCB_MAP_NOTIFY && !mapped_) {
                mapped_ = now;
            } else if (type == damageNotify_ && mapped_ && !painted_) {
                painted_ = now;
            }
            std::free(event);
        }
        if (told || xcb_connection_has_error(connection_))
            return;
        pollfd ready{xcb_get_file_descriptor(connection_), POLLIN, 0};
        poll(&ready, 1, millis);
    }
    std::optional<Clock::time_point> mapped() const { return mapped_; }
    std::optional<Clock::time_point> painted() const { return painted_; }

private:
    void roundTrip() {
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    QProcess server_;
    QByteArray display_;
    xcb_connection_t* connection_ = nullptr;
    uint8_t damageNotify_ = 0;
    std::optional<Clock::time_point> mapped_;
    std::optional<Clock::time_point> painted_;
};

// The session of a living process, from the fields of its stat after the name in parentheses
// (state, parent, group, session); 0 for one gone or ended.
pid_t livingInSession(const QString& pid) {
    QFile stat(QStringLiteral("/proc/") + pid + QStringLiteral("/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 4 || fields[0] == "Z" || fields[0] == "X")
        return 0;
    return static_cast<pid_t>(fields[3].toInt());
}

// Kills every process of the session that `leader` began, until none lives (at most 5 s).
void endSession(pid_t leader) {
    QDeadlineTimer deadline(5000);
    for (bool living = true; living && !deadline.hasExpired();) {
        living = false;
        for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            if (pid.toInt() > 0 && livingInSession(pid) == leader) {
                kill(static_cast<pid_t>(pid.toInt()), SIGKILL);
                living = true;
            }
        }
        if (living)
            QThread::msleep(1);
    }
}

double microsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::micro>(to - from).count();
}

// Starts `program`, follows the X server until `done` holds (at most 30 s) and returns when
// the program started and when `done` first held; then `settle` (not counted) and the end of
// the program and of what it started.
std::pair<Clock::time_point, Clock::time_point> runUntil(
    XServer& x, const QString& program, const QStringList& args, const QProcessEnvironment& env,
    const std::function<bool()>& done, const std::function<bool()>& settle = [] { return true; }) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // A session of its own, so that the end finds the script runs it started, each in a group
    // of its own.
    process.setChildProcessModifier([] { setsid(); });
    x.forgetEvents();
    const Clock::time_point start = Clock::now();
    process.start(program, args);
    process.waitForStarted();
    QDeadlineTimer deadline(30000);
    while (!done() && !deadline.hasExpired())
        x.follow(1);
    const Clock::time_point end = Clock::now();
    while (!settle() && !deadline.hasExpired())
        QThread::usleep(200);
    if (process.processId() > 0)
        endSession(static_cast<pid_t>(process.processId()));
    process.waitForFinished();
    return {start, end};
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
        return !realSettingsFolder
                    .entryList({QStringLiteral(".DerLastor.ini-*")}, QDir::Files | QDir::Hidden)
                    .isEmpty() ||
               fileContains(realSettings, "Architektur=");
    };
    const auto painted = [&] { return x.painted().has_value(); };
    std::vector<double> firstMapped, firstPainted, plainMapped, plainPainted, usable,
        unmeasuredPainted;
    // The settings as an earlier start left them: not written since.
    const auto startReturning = [&] {
        writeFile(realSettings, returning);
        QFile stored(realSettings);
        if (stored.open(QIODevice::ReadWrite))
            stored.setFileTime(QDateTime::currentDateTime().addDays(-1),
                               QFileDevice::FileModificationTime);
        std::optional<Clock::time_point> begun;
        const auto [start, end] = runUntil(
            x, real + "/bin/derlastor", {}, realEnv,
            [&] {
                if (!begun && writeBegun())
                    begun = Clock::now();
                return begun && painted();
            },
            [&] { return fileContains(realSettings, "Architektur="); });
        if (begun && x.painted())
            usable.push_back(microsBetween(start, std::max(*begun, *x.painted())));
    };
    const auto startFirst = [&] {
        QFile::remove(settings);
        const auto [start, end] = runUntil(x, launcher, {}, env, painted,
                                           [&] { return fileContains(settings, "Architektur="); });
        if (x.mapped() && x.painted()) {
            firstMapped.push_back(microsBetween(start, *x.mapped()));
            firstPainted.push_back(microsBetween(start, *x.painted()));
        }
    };
    const auto startPlain = [&] {
        const auto [start, end] =
            runUntil(x, QStringLiteral(DERLASTOR_MINIMAL_WINDOW), {}, env, painted);
        if (x.mapped() && x.painted()) {
            plainMapped.push_back(microsBetween(start, *x.mapped()));
            plainPainted.push_back(microsBetween(start, *x.painted()));
        }
    };
    const auto startUnmeasured = [&] {
        const auto [start, end] =
            runUntil(x, QStringLiteral(DERLASTOR_MINIMAL_WINDOW), {"unmeasured"}, env, painted);
        if (x.painted())
            unmeasuredPainted.push_back(microsBetween(start, *x.painted()));
    };
    startReturning();
    usable.clear();
    const int runs = argc > 1 ? std::atoi(argv[1]) : 21;
    for (int i = 0; i < runs; ++i) {
        startFirst();
        startPlain();
        startReturning();
        startUnmeasured();
    }
    const double plain = bench::median(plainPainted);
    bench::printTable(
        "Launcher start (median of " + std::to_string(runs) + ", in turn, Xvfb)", "minimal win",
        {{"start to window mapped", bench::median(firstMapped), bench::median(plainMapped)},
         {"start to window shown (first frame)", bench::median(firstPainted), plain},
         {"returning user, real script, to Start usable", bench::median(usable), plain},
         {"shown, against a window with unmeasured text", bench::median(firstPainted),
          bench::median(unmeasuredPainted)}});
    return 0;
}
