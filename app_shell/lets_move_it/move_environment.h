#pragma once

#include <QString>

#include <optional>

namespace lets_move_it {

enum class Answer { Quit, Move };

// Everything the move offer takes from the system, so that its logic can run against any
// folder tree.
class Environment {
public:
    virtual ~Environment() = default;

    // The folder the app belongs in; none where the platform has no such folder.
    virtual std::optional<QString> applicationsFolder() const = 0;
    virtual QString bundlePath() const = 0;
    virtual QString userName() const = 0;

    // Shows the offer modally and waits for the user's choice.
    virtual Answer askToMove() = 0;
    virtual bool isAdministrator() = 0;

    // A dangling link counts as an item. Removal takes links themselves, never what they
    // point to; copies keep links as links. Both report failure instead of throwing.
    virtual bool itemExists(const QString& path) const = 0;
    virtual bool removeItem(const QString& path) = 0;
    virtual bool copyItem(const QString& from, const QString& to) = 0;

    // Runs `/bin/bash -c commandLine` and waits for it; true when it exited with status 0.
    virtual bool runShell(const QString& commandLine) = 0;

    // Starts the app at `path` without waiting for it.
    virtual void relaunch(const QString& path) = 0;
    // Ends the process at once with status 0; the quit sequence does not run.
    virtual void exitProcess() = 0;
};

} // namespace lets_move_it
