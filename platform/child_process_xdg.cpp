#include "platform/child_process.h"
#include "platform/child_process_system.h"

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace system_spawn {

short onlyStandardDescriptors(posix_spawn_file_actions_t&) {
    // Descriptors are made close-on-exec where they are opened (pipe2, SOCK_CLOEXEC).
    return 0;
}

} // namespace system_spawn

bool closeOnExecPipe(int fds[2]) {
    return pipe2(fds, O_CLOEXEC) == 0;
}

} // namespace platform
