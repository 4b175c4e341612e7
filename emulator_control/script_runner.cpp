#include "emulator_control/script_runner.h"

#include "platform/child_process.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <string_view>
#include <thread>

#include <sys/wait.h>

#include <fcntl.h>
#include <unistd.h>

extern char** environ;

namespace emulator_control {

namespace {

// The launcher's environment with `added` ("NAME=value") in place of entries of those names.
std::vector<std::string> environmentWith(const QStringList& added) {
    std::vector<std::string> env;
    for (const QString& entry : added)
        env.push_back(QFile::encodeName(entry).toStdString());
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view text(*entry);
        const bool replaced = std::any_of(env.begin(), env.begin() + added.size(), [&](auto& e) {
            return text.substr(0, text.find('=') + 1) == e.substr(0, e.find('=') + 1);
        });
        if (!replaced)
            env.emplace_back(text);
    }
    return env;
}

pid_t startShellExec(const QString& path, const QStringList& args, const QStringList& added = {},
                     bool ownGroup = false) {
    std::vector<std::string> argv{"/bin/bash", QFile::encodeName(path).toStdString()};
    for (const QString& arg : args)
        argv.push_back(arg.toStdString());

    const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (devNull < 0)
        return -1;
    pid_t pid = -1;
    if (added.isEmpty()) {
        pid = platform::spawn(argv.front(), argv, devNull, environ, ownGroup);
    } else {
        std::vector<std::string> env = environmentWith(added);
        std::vector<char*> envp;
        for (std::string& entry : env)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        pid = platform::spawn(argv.front(), argv, devNull, envp.data(), ownGroup);
    }
    close(devNull);
    return pid;
}

} // namespace

void syncShellExec(const QString& path, const QStringList& args) {
    if (const pid_t pid = startShellExec(path, args); pid > 0)
        platform::reap(pid);
}

ScriptRun::~ScriptRun() {
    end(200);
}

bool ScriptRun::start(const QString& path, const QStringList& args,
                      const QStringList& environment) {
    // Under the lock: a signal sent meanwhile either finds the script or keeps it from
    // starting.
    const std::lock_guard lock(mutex_);
    if (done_ || pid_ > 0)
        return false;
    pid_ = startShellExec(path, args, environment, true);
    done_ = pid_ <= 0;
    return !done_;
}

// Reaps under the lock, so no signal ever goes to a process group whose number has been
// given to another.
bool ScriptRun::reaped(int options) {
    const std::lock_guard lock(mutex_);
    if (done_)
        return true;
    int status = 0;
    pid_t got = 0;
    do
        got = waitpid(pid_, &status, options);
    while (got < 0 && errno == EINTR);
    done_ = got == pid_ || (got < 0 && errno == ECHILD);
    return done_;
}

bool ScriptRun::wait(int ms) {
    {
        const std::lock_guard lock(mutex_);
        if (done_ || pid_ <= 0)
            return true;
    }
    if (ms < 0) {
        // Until it has ended, without taking it: a signal may still be sent meanwhile.
        siginfo_t info{};
        while (waitid(P_PID, id_t(pid_), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
        }
        return reaped(0);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!reaped(WNOHANG)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

void ScriptRun::signal(int number) {
    const std::lock_guard lock(mutex_);
    if (pid_ <= 0)
        done_ = true;
    else if (!done_)
        killpg(pid_, number);
}

void ScriptRun::end(int graceMs) {
    constexpr int killedMs = 50;
    signal(SIGTERM);
    if (wait(graceMs))
        return;
    signal(SIGKILL);
    if (wait(killedMs))
        return;
    // Stuck in the kernel (a frozen disk): it dies only when it leaves it, and is not waited
    // for again. Unreaped, its number stays its own.
    const std::lock_guard lock(mutex_);
    done_ = true;
}

} // namespace emulator_control
