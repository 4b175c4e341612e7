/*
 * Decides whether to offer a move of the bundle and carries it out through an Environment, which
 * supplies the paths, the question and the file operations. ToApps first passes a row of checks
 * that let the launch go on unasked. After consent it picks the plain or the privileged move, and
 * only a move reported as successful leads to relaunch and exit.
 */
#include "app_shell/lets_move_it/lets_move_it.h"

#include "app_shell/lets_move_it/move_commands.h"
#include "app_shell/lets_move_it/move_system_environment.h"
#include "emulator_control/settings/settings_store.h"

#include <QFileInfo>

using lets_move_it::Answer;

// environment_ refers to the object ownEnvironment_ holds, so that member must stay declared
// first.
LetsMoveIt::LetsMoveIt()
    : ownEnvironment_(std::make_unique<lets_move_it::SystemEnvironment>()),
      environment_(*ownEnvironment_) {}

LetsMoveIt::LetsMoveIt(lets_move_it::Environment& environment) : environment_(environment) {}

LetsMoveIt::~LetsMoveIt() = default;

void LetsMoveIt::ToApps() {
    const std::optional<QString> applications = environment_.applicationsFolder();
    if (!applications)
        return;

    const QString bundlePath = environment_.bundlePath();
    const QString bundleName = QFileInfo(bundlePath).fileName();
    // A bundle at the root has no name; its destination would be the Applications folder
    // itself.
    if (bundleName.isEmpty())
        return;
    // Matches anywhere in the path, so "/Applications/X.app" and "/Users/a/Applications/X.app"
    // both count as already in place.
    if (bundlePath.contains(QLatin1String("/Applications/")))
        return;
    if (emulator_control::SettingsStore::standard().boolForKey(QStringLiteral("Supress")))
        return;

    if (environment_.askToMove() == Answer::Quit) {
        environment_.exitProcess();
        return;
    }

    // For example, "/Applications" and "/Users/a/Downloads/X.app" give "/Applications/X.app".
    const QString destinationPath = *applications + QLatin1Char('/') + bundleName;
    const bool moved = environment_.isAdministrator() ? movePlainly(bundlePath, destinationPath)
                                                      : movePrivileged(bundlePath, destinationPath);
    if (!moved)
        return;

    environment_.relaunch(destinationPath);
    environment_.exitProcess();
}

bool LetsMoveIt::movePlainly(const QString& bundlePath, const QString& destinationPath) {
    if (environment_.itemExists(destinationPath) && !environment_.removeItem(destinationPath))
        return false;
    // The source goes only after the copy succeeded. If removing it fails, the result is false and
    // ToApps does not relaunch, although the copy is there.
    return environment_.copyItem(bundlePath, destinationPath) &&
           environment_.removeItem(bundlePath);
}

bool LetsMoveIt::movePrivileged(const QString& bundlePath, const QString& destinationPath) {
    // A cancelled password prompt or a failed step must not relaunch: the destination may
    // hold nothing, or an older copy.
    const QString commandLine = lets_move_it::privilegedMoveCommandLine(bundlePath, destinationPath,
                                                                        environment_.userName());
    return environment_.runShell(commandLine) && environment_.itemExists(destinationPath);
}
