#pragma once

#include <QString>

#include <optional>

// Without a display to show the window on, Qt would abort with advice to reinstall. The launcher
// says in one line what is missing instead and answers the exit status; nullopt lets it start.
std::optional<int> refuseWithoutDisplay(int argc, char** argv);

// While it lives, a display that is named but cannot be reached ends the launcher as a missing
// one does, where Qt's platform plugin would abort: Qt's messages meanwhile are held back and
// only said once the application stands.
class UnreachableDisplay {
public:
    explicit UnreachableDisplay(const char* argv0);
    ~UnreachableDisplay();
    UnreachableDisplay(const UnreachableDisplay&) = delete;
    UnreachableDisplay& operator=(const UnreachableDisplay&) = delete;
};
