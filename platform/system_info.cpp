/*
 * Looks up the user's folders and identity from the environment and the password database.
 */
#include "platform/system_info.h"

#include <QDir>

#include <pwd.h>
#include <unistd.h>

namespace platform {

QString xdgFolder(const char* variable, const QString& underHome) {
    const QString folder = qEnvironmentVariable(variable);
    return QDir::isAbsolutePath(folder) ? folder : QDir::homePath() + '/' + underHome;
}

QString loginName() {
    // Goes by the effective user, as userNumber does; USER serves only when there is no entry.
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

uint userNumber() {
    return geteuid();
}

} // namespace platform
