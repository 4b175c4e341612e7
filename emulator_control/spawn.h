#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace emulator_control::detail {

// posix_spawn of `program` with `args` (argv[0] is the program), standard output sent to
// `stdoutFd`; -1 when the child could not be started.
pid_t spawn(const std::string& program, const std::vector<std::string>& args, int stdoutFd,
            char* const* environment);

// Waits for the child to end, riding out interrupted waits.
void reap(pid_t pid);

} // namespace emulator_control::detail
