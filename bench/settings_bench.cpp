// A settings file with one line of a million characters against an ordinary one: the real
// control script's "_shader", which reads every setting, in a throwaway home.
#include "bench/files.h"
#include "bench/ratio_table.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using bench::writeFile;

namespace {

const QByteArray ordinary = "[General]\nVariante=0\nAufl%F6sung=1\nDarstellung=0\nShader=1\n"
                            "Soundausgabe=3\nSoundausgabeZenit=0\n";

// Runs the script once to its end; starting bash is part of the time the caller measures, on both
// sides of the comparison.
void runScript(const QProcessEnvironment& env) {
    QProcess script;
    script.setProcessEnvironment(env);
    script.setStandardOutputFile(QProcess::nullDevice());
    script.setStandardErrorFile(QProcess::nullDevice());
    script.start("/bin/bash",
                 {QStringLiteral(DERLASTOR_BUILD_DIR) + "/share/derlastor/script/script.command",
                  "_shader"});
    // -1 lifts Qt's default limit of 30 seconds, so a slow run is timed to its end.
    script.waitForFinished(-1);
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 9;
    QTemporaryDir dir;
    const QString home = dir.path() + "/home";
    const QString ini = home + "/.config/DerLastor/DerLastor.ini";
    QDir().mkpath(home + "/.config/DerLastor");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // HOME and the XDG folders lead into the temporary directory, so a lookup through them meets
    // the file written here, not the user's own settings.
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    env.remove("DERLASTOR_LAUNCHER");

    if (!writeFile(ini, ordinary))
        return 1;
    // Not timed: a first run meets cold file caches, which would weigh on the ordinary side alone.
    runScript(env);
    const double plain = bench::medianMicros(runs, [&] { runScript(env); });
    // mid(10) drops the ten bytes of the "[General]" line, so the header stands once, followed by
    // the long line (1,000,002 characters with its "=1") and the same six settings.
    if (!writeFile(ini, "[General]\n" + QByteArray(1000000, 'a') + "=1\n" + ordinary.mid(10)))
        return 1;
    const double longLine = bench::medianMicros(runs, [&] { runScript(env); });

    bench::printTable("control script settings, median of " + std::to_string(runs) + " runs",
                      "ordinary (us)", {{"_shader, a 1,000,000-character line", longLine, plain}});
    return 0;
}
