#pragma once

#include <spawn.h>

// What child_process.cpp asks of the system's own half (child_process_xdg.cpp,
// child_process_mac.cpp): the systems differ in how a child is kept from inheriting the
// launcher's other descriptors.
namespace platform::system_spawn {

// Adds to `actions` what a child needs to inherit only its standard descriptors; the flags
// to start it with for that.
short onlyStandardDescriptors(posix_spawn_file_actions_t& actions);

} // namespace platform::system_spawn
