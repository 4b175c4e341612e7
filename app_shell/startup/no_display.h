#pragma once

#include <optional>

// Without a display to show the window on, Qt would abort with advice to reinstall. The launcher
// says in one line what is missing instead and answers the exit status; nullopt lets it start.
std::optional<int> refuseWithoutDisplay(int argc, char** argv);
