/*
 * Starts a process under another user account, for tests that need one they do not own. The
 * constructor does nothing unless unavailableBecause returns an empty string, and that check
 * itself creates the account when it is missing. The destructor kills the process and then waits
 * for runuser to end.
 */
#include "tests/support/foreign_user.h"

#include "tests/support/wait.h"

#include <QFileInfo>
#include <QProcessEnvironment>

#include <csignal>

#include <pwd.h>
#include <unistd.h>

namespace test_support {

namespace {

constexpr char userName[] = "derlastor-nachbar";

// Tests run side by side may try at the same time; useradd then finds the user database
// locked, and the next try goes through.
bool userExists() {
    for (int tries = 0; tries < 20; ++tries) {
        if (getpwnam(userName))
            return true;
        QProcess add;
        add.start("/usr/sbin/useradd", {"--system", "--no-create-home", "--shell",
                                        "/usr/sbin/nologin", QString::fromLatin1(userName)});
        add.waitForFinished(30000);
        if (getpwnam(userName))
            return true;
        // The condition never holds, so this is a 250 ms pause that keeps events running.
        waitUntil([] { return false; }, 250);
    }
    return false;
}

} // namespace

QString ForeignProcess::unavailableBecause() {
    if (geteuid() != 0)
        return QStringLiteral("needs root to run a process as another user");
    if (!QFileInfo::exists("/usr/sbin/runuser") || !QFileInfo::exists("/usr/sbin/useradd"))
        return QStringLiteral("needs runuser and useradd");
    if (!userExists())
        return QStringLiteral("cannot make the user ") + userName;
    return {};
}

ForeignProcess::ForeignProcess(const QByteArray& shownAs) {
    if (!unavailableBecause().isEmpty())
        return;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The raw name goes through the environment: a QString argument would re-encode it.
    env.insert("PROBE_NAME", QString::fromLocal8Bit(shownAs));
    runuser_.setProcessEnvironment(env);
    runuser_.setWorkingDirectory("/");
    // The shell prints its own pid, and exec keeps that pid for sleep, so pid_ names the sleep and
    // not runuser.
    runuser_.start("/usr/sbin/runuser", {"-u", QString::fromLatin1(userName), "--", "/bin/bash",
                                         "-c", "echo $$; exec -a \"$PROBE_NAME\" sleep 600"});
    QByteArray said;
    waitUntil([&] {
        said += runuser_.readAllStandardOutput();
        // If runuser ends without printing, the empty output converts to pid 0.
        return said.contains('\n') || runuser_.state() == QProcess::NotRunning;
    });
    pid_ = pid_t(said.trimmed().toLong());
}

ForeignProcess::~ForeignProcess() {
    // kill with pid 0 would hit the test's own process group.
    if (pid_ > 0)
        kill(pid_, SIGKILL);
    runuser_.waitForFinished(10000);
}

} // namespace test_support
