#include "platform/desktop_open.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cerrno>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

// xdg-open in its own process group, so that a signal to the launcher's group spares the
// viewer; -1 when it cannot be started.
pid_t spawnOpener(const QByteArray& file) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // What a viewer prints must not mix with the launcher's own lines.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    char program[] = "xdg-open";
    char* argv[] = {program, const_cast<char*>(file.constData()), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, program, &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

} // namespace

void openWithDesktop(const QString& path, QObject* context, std::function<void()> notOpened) {
    // An absolute path can never be read as an option or a URL.
    const QByteArray file = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    const pid_t pid = spawnOpener(file);
    if (pid < 0) {
        QTimer::singleShot(0, context, std::move(notOpened));
        return;
    }
    // xdg-open may run the viewer in the foreground; its end is watched, never waited for.
    // Should the launcher end first, the child is simply left to run on.
    auto* poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, context, [poll, pid, notOpened] {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == 0 || (done < 0 && errno == EINTR))
            return;
        // Stopped first: the message box below runs an event loop of its own.
        poll->stop();
        poll->deleteLater();
        // Any exit but success means xdg-open found no program or the program failed to open
        // the file; ended by a signal, it was stopped on purpose.
        if (done == pid && WIFEXITED(status) && WEXITSTATUS(status) != 0)
            notOpened();
    });
    poll->start(100);
}

} // namespace platform
