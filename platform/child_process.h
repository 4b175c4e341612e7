#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace platform {

// posix_spawn of `program` with `args` (argv[0] is the program), standard output sent to
// `stdoutFd`, in a process group of its own when `ownGroup`; -1 when the child could not be
// started.
pid_t spawn(const std::string& program, const std::vector<std::string>& args, int stdoutFd,
            char* const* environment, bool ownGroup = false);

// A pipe whose ends no child inherits unless it is mapped onto one of the child's standard
// descriptors: a script run from another thread must never hold the probe's pipe open.
bool closeOnExecPipe(int fds[2]);

// Waits for the child to end, riding out interrupted waits.
void reap(pid_t pid);

} // namespace platform
