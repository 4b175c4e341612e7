/*
 * Starts child processes with posix_spawn and collects them with waitpid. A pid returned by spawn
 * stays a zombie after its end until something waits for it, which reap does while discarding the
 * exit status.
 */
#include "platform/child_process.h"
#include "platform/child_process_system.h"

#include <cerrno>

#include <spawn.h>
#include <sys/wait.h>

#include <unistd.h>

namespace platform {

pid_t spawn(const std::string& program, const std::vector<std::string>& args, int stdoutFd,
            char* const* environment, bool ownGroup) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    // posix_spawn finds the end of the arguments by this null; the other pointers borrow from
    // `args`.
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    short flags = 0;
    if (ownGroup) {
        flags |= POSIX_SPAWN_SETPGROUP;
        // Group 0 makes the child's own pid its group id.
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    flags |= system_spawn::onlyStandardDescriptors(actions);
    posix_spawnattr_setflags(&attributes, flags);
    pid_t pid = -1;
    const int rc =
        posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environment);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

void reap(pid_t pid) {
    int status = 0;
    // Only an interrupted wait is repeated; another error, such as no such child, ends the loop.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace platform
