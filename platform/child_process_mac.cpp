#include "platform/child_process.h"
#include "platform/child_process_system.h"

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace system_spawn {

short onlyStandardDescriptors(posix_spawn_file_actions_t& actions) {
    // macOS has no pipe2(); it closes every descriptor the child is not given instead.
    posix_spawn_file_actions_addinherit_np(&actions, STDIN_FILENO);
    posix_spawn_file_actions_addinherit_np(&actions, STDERR_FILENO);
    return POSIX_SPAWN_CLOEXEC_DEFAULT;
}

} // namespace system_spawn

bool closeOnExecPipe(int fds[2]) {
    if (pipe(fds) != 0)
        return false;
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    fcntl(fds[1], F_SETFD, FD_CLOEXEC);
    return true;
}

} // namespace platform
