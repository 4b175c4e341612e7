#include "bench/ratio_table.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <functional>

// Launcher start until its window is shown and its start-up done, against a minimal Qt
// window.
// The launcher runs from a copy of the build's layout whose control script does nothing; it
// has finished launching once it has recorded "Architektur", which happens after the window
// is shown and the start-up sequence has run.

namespace {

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

// Starts `program`, waits (at most 30 s) until `done` holds, then ends the program.
void runUntil(const QString& program, const QStringList& args, const QProcessEnvironment& env,
              const std::function<bool()>& done) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, args);
    process.waitForStarted();
    QDeadlineTimer deadline(30000);
    while (!done() && !deadline.hasExpired())
        QThread::usleep(200);
    process.kill();
    process.waitForFinished();
}

bool fileContains(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll().contains(text);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir root;
    const QString share = root.path() + "/share/derlastor";
    const QString launcher = root.path() + "/bin/derlastor";
    if (!QDir().mkpath(root.path() + "/bin") ||
        !QFile::copy(buildDir() + "/bin/derlastor", launcher) ||
        !copyTree(buildDir() + "/share/derlastor/images", share + "/images")) {
        std::fprintf(stderr, "build the launcher first (target derlastor)\n");
        return 1;
    }
    QDir().mkpath(share + "/script");
    QFile script(share + "/script/script.command");
    if (!script.open(QIODevice::WriteOnly) || script.write("#!/bin/bash\n:\n") < 0)
        return 1;
    script.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString home = root.path() + "/home";
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    env.insert("XDG_RUNTIME_DIR", root.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    const QString settings = home + "/.config/DerLastor/DerLastor.ini";
    const QString marker = root.path() + "/shown";

    const int runs = 15;
    const double ours = bench::medianMicros(runs, [&] {
        QFile::remove(settings);
        runUntil(launcher, {}, env, [&] { return fileContains(settings, "Architektur="); });
    });
    const double limit = bench::medianMicros(runs, [&] {
        QFile::remove(marker);
        runUntil(QStringLiteral(DERLASTOR_MINIMAL_WINDOW), {marker}, env,
                 [&] { return QFile::exists(marker); });
    });
    bench::printTable("Launcher start (median of 15, offscreen)", "minimal win",
                      {{"start to window shown, start-up done", ours, limit}});
    return 0;
}
