#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench {

// One read of `/bin/ps -ax` to its end and nothing else: the natural limit of a probe.
inline void barePs() {
    int fds[2];
    if (pipe(fds) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    char* const argv[] = {const_cast<char*>("/bin/ps"), const_cast<char*>("-ax"), nullptr};
    pid_t pid = -1;
    posix_spawn(&pid, "/bin/ps", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    char buffer[16384];
    while (read(fds[0], buffer, sizeof buffer) > 0) {
    }
    close(fds[0]);
    if (pid > 0)
        waitpid(pid, nullptr, 0);
}

} // namespace bench
