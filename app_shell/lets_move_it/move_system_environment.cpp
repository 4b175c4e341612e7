/*
 * Carries out the move offer's requests on the running system. Folder, bundle and user names come
 * from the platform layer, the user's answer from a modal box. File work passes an error code to
 * std::filesystem, so a failed removal or copy comes back as false. The administrator test goes
 * through the same bash runner as other commands, which blocks until the child has ended.
 */
#include "app_shell/lets_move_it/move_system_environment.h"

#include "app_shell/lets_move_it/move_alert.h"
#include "app_shell/lets_move_it/move_commands.h"
#include "platform/applications_folder.h"
#include "platform/bundle.h"
#include "platform/system_info.h"

#include <QFile>
#include <QMessageBox>
#include <QProcess>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace lets_move_it {

namespace {

fs::path nativePath(const QString& path) {
    return fs::path(QFile::encodeName(path).toStdString());
}

} // namespace

std::optional<QString> SystemEnvironment::applicationsFolder() const {
    return platform::applicationsFolder();
}

QString SystemEnvironment::bundlePath() const {
    return platform::Bundle::main().bundlePath();
}

QString SystemEnvironment::userName() const {
    return platform::loginName();
}

Answer SystemEnvironment::askToMove() {
    const std::unique_ptr<QMessageBox> alert = makeMoveAlert();
    alert->exec();
    return answerOf(*alert);
}

bool SystemEnvironment::isAdministrator() {
    return runShell(administratorTestCommandLine());
}

bool SystemEnvironment::itemExists(const QString& path) const {
    std::error_code error;
    // symlink_status looks at the link itself; without it, a link whose target is gone would count
    // as no item.
    return fs::exists(fs::symlink_status(nativePath(path), error));
}

bool SystemEnvironment::removeItem(const QString& path) {
    std::error_code error;
    // Nothing at the path counts as success: remove_all then deletes 0 items and sets no error.
    fs::remove_all(nativePath(path), error);
    return !error;
}

bool SystemEnvironment::copyItem(const QString& from, const QString& to) {
    std::error_code error;
    // Without this check, fs::copy would merge a source folder into a folder already standing at
    // the destination.
    if (itemExists(to))
        return false;
    fs::copy(nativePath(from), nativePath(to),
             fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    return !error;
}

bool SystemEnvironment::runShell(const QString& commandLine) {
    QProcess shell;
    shell.setProgram(QStringLiteral("/bin/bash"));
    shell.setArguments({QStringLiteral("-c"), commandLine});
    shell.setStandardInputFile(QProcess::nullDevice());
    shell.setStandardOutputFile(QProcess::nullDevice());
    shell.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    shell.start();
    // The password prompt may stay open for as long as the user likes.
    if (!shell.waitForFinished(-1))
        return false;
    // The exit code means something only after a normal exit, so a shell killed by a signal counts
    // as failed.
    return shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0;
}

void SystemEnvironment::relaunch(const QString& path) {
    // The path travels as one argument with no shell between, so blanks in it need no quoting.
    QProcess::startDetached(QStringLiteral("/usr/bin/open"), {path});
}

void SystemEnvironment::exitProcess() {
    std::exit(0);
}

} // namespace lets_move_it
