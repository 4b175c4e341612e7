#pragma once

#include "app_shell/lets_move_it/move_environment.h"

namespace lets_move_it {

// The running app on the real system: the platform's folders and names, the real alert,
// real files and child processes.
class SystemEnvironment : public Environment {
public:
    std::optional<QString> applicationsFolder() const override;
    QString bundlePath() const override;
    QString userName() const override;

    Answer askToMove() override;
    bool isAdministrator() override;

    bool itemExists(const QString& path) const override;
    bool removeItem(const QString& path) override;
    bool copyItem(const QString& from, const QString& to) override;

    bool runShell(const QString& commandLine) override;

    void relaunch(const QString& path) override;
    void exitProcess() override;
};

} // namespace lets_move_it
