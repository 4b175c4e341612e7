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

#include <cstdio>
#include <functional>

// Launcher start until its window is shown and its start-up done, against a minimal Qt
// window.
// The launcher runs from a copy of the build's layout whose control script does nothing; it
// has finished launching once "Architektur" is in its settings file: the window is shown
// before "initial" ends, and that write follows "initial", after which Start is usable. A second
// copy holds the real control script and game files, started as a returning user: every choice
// stored (but "Architektur", the mark of the end) and a data folder that an earlier start has
// filled.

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

bool writeFile(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

QProcessEnvironment environmentFor(const QString& home, const QString& runtime) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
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
    if (!writeFile(share + "/script/script.command", "#!/bin/bash\n:\n"))
        return 1;
    const QString home = root.path() + "/home";
    const QProcessEnvironment env = environmentFor(home, root.path());
    const QString settings = home + "/.config/DerLastor/DerLastor.ini";
    const QString marker = root.path() + "/shown";

    const QString real = root.path() + "/real";
    if (!QDir().mkpath(real + "/bin") || !QFile::copy(launcher, real + "/bin/derlastor") ||
        !copyTree(buildDir() + "/share/derlastor", real + "/share/derlastor"))
        return 1;
    const QString realHome = real + "/home";
    const QProcessEnvironment realEnv = environmentFor(realHome, real);
    const QString realSettings = realHome + "/.config/DerLastor/DerLastor.ini";
    const QByteArray returning = "[General]\nAufl%F6sung=1\nDarstellung=0\nShader=0\n"
                                 "Soundausgabe=0\nSoundausgabeZenit=0\nVariante=0\n";
    // The settings as an earlier start left them: not written since.
    const auto startReturning = [&] {
        writeFile(realSettings, returning);
        QFile stored(realSettings);
        if (stored.open(QIODevice::ReadWrite))
            stored.setFileTime(QDateTime::currentDateTime().addDays(-1),
                               QFileDevice::FileModificationTime);
        runUntil(real + "/bin/derlastor", {}, realEnv,
                 [&] { return fileContains(realSettings, "Architektur="); });
    };
    startReturning();
    const auto startMinimal = [&](const QStringList& args) {
        QFile::remove(marker);
        runUntil(QStringLiteral(DERLASTOR_MINIMAL_WINDOW), args, env,
                 [&] { return QFile::exists(marker); });
    };

    const auto startFirst = [&] {
        QFile::remove(settings);
        runUntil(launcher, {}, env, [&] { return fileContains(settings, "Architektur="); });
    };
    const auto startPlain = [&] { startMinimal({marker}); };
    const auto startUnmeasured = [&] { startMinimal({marker, "unmeasured"}); };
    const std::vector<double> medians =
        bench::mediansInTurn(21, {startFirst, startPlain, startReturning, startUnmeasured});
    bench::printTable("Launcher start (median of 21, in turn, offscreen)", "minimal win",
                      {{"start to window shown, start-up done", medians[0], medians[1]},
                       {"the same, returning user, real script", medians[2], medians[1]},
                       {"start, against a window with unmeasured text", medians[0], medians[3]}});
    return 0;
}
