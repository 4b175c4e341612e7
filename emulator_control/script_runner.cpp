#include "emulator_control/script_runner.h"

#include "emulator_control/spawn.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <unistd.h>

extern char** environ;

namespace emulator_control {

namespace detail {

pid_t spawn(const std::string& program, const std::vector<std::string>& args, int stdoutFd,
            char* const* environment) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
#ifdef __APPLE__
    // macOS has no pipe2(); it closes every descriptor the child is not given instead.
    posix_spawn_file_actions_addinherit_np(&actions, STDIN_FILENO);
    posix_spawn_file_actions_addinherit_np(&actions, STDERR_FILENO);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_CLOEXEC_DEFAULT);
#endif
    pid_t pid = -1;
    const int rc =
        posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environment);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

bool closeOnExecPipe(int fds[2]) {
#ifdef __APPLE__
    if (pipe(fds) != 0)
        return false;
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    fcntl(fds[1], F_SETFD, FD_CLOEXEC);
    return true;
#else
    return pipe2(fds, O_CLOEXEC) == 0;
#endif
}

void reap(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace detail

namespace {

pid_t startShellExec(const QString& path, const QStringList& args) {
    std::vector<std::string> argv{"/bin/bash", path.toStdString()};
    for (const QString& arg : args)
        argv.push_back(arg.toStdString());

    const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (devNull < 0)
        return -1;
    const pid_t pid = detail::spawn(argv.front(), argv, devNull, environ);
    close(devNull);
    return pid;
}

} // namespace

void syncShellExec(const QString& path, const QStringList& args) {
    if (const pid_t pid = startShellExec(path, args); pid > 0)
        detail::reap(pid);
}

StartedShellExec::StartedShellExec(const QString& path, const QStringList& args)
    : pid_(startShellExec(path, args)) {}

StartedShellExec::~StartedShellExec() {
    wait();
}

void StartedShellExec::wait() {
    if (pid_ > 0)
        detail::reap(static_cast<pid_t>(pid_));
    pid_ = -1;
}

} // namespace emulator_control
