// The runner and the probe against the bare process starts they wrap.
#include "bench/bare_listing.h"
#include "bench/ratio_table.h"
#include "emulator_control/process_probe.h"
#include "emulator_control/script_runner.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Runs one program to its end with only the child's standard output sent to stdoutFd; the caller
// keeps ownership of that descriptor.
void spawnAndWait(const char* program, char* const argv[], int stdoutFd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    pid_t pid = -1;
    // After a failed spawn there is no child to reap, and waitpid with -1 would wait for any other
    // child.
    if (posix_spawn(&pid, program, &actions, nullptr, argv, environ) == 0)
        waitpid(pid, nullptr, 0);
    posix_spawn_file_actions_destroy(&actions);
}

// Opening and closing /dev/null falls inside the measured time of each run.
void bareBash(const char* script) {
    const int devNull = open("/dev/null", O_WRONLY);
    char* const argv[] = {const_cast<char*>("/bin/bash"), const_cast<char*>(script), nullptr};
    spawnAndWait("/bin/bash", argv, devNull);
    close(devNull);
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 200;
    QTemporaryDir dir;
    const QString script = dir.path() + "/noop.command";
    QFile file(script);
    file.open(QIODevice::WriteOnly);
    // The colon is a shell builtin that does nothing, so what is timed is bash starting and
    // reading the file.
    file.write(":\n");
    file.close();
    // Kept in a variable because the pointer handed to bareBash is valid only while these bytes
    // live.
    const QByteArray scriptBytes = script.toUtf8();

    const double runner =
        bench::medianMicros(runs, [&] { emulator_control::syncShellExec(script, {"initial"}); });
    const double bash = bench::medianMicros(runs, [&] { bareBash(scriptBytes.constData()); });
    const double probe =
        bench::medianMicros(runs, [] { emulator_control::isProcessRunning("dosbox-x --conf"); });
    const double ps = bench::medianMicros(runs, bench::barePs);

    // Each row gives the wrapped call first and its bare counterpart second, both medians over the
    // same number of runs.
    bench::printTable("emulator control, median of " + std::to_string(runs) + " runs", "bare (us)",
                      {{"syncShellExec(no-op script) vs bash", runner, bash},
                       {"isProcessRunning vs /bin/ps -ax read", probe, ps}});
    return 0;
}
