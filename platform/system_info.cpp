#include "platform/system_info.h"

#include <QDir>

#include <pwd.h>
#include <unistd.h>

#ifdef Q_OS_MACOS
#include <sys/sysctl.h>
#include <vector>
#else
#include <sys/utsname.h>
#endif

namespace platform {

QString applicationDataFolder() {
#ifdef Q_OS_MACOS
    return QDir::homePath() + "/Library/Application Support/DerLastor";
#else
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + "/.local/share";
    return base + "/DerLastor";
#endif
}

QString machineName() {
#ifdef Q_OS_MACOS
    size_t size = 0;
    sysctlbyname("hw.machine", nullptr, &size, nullptr, 0);
    std::vector<char> buffer(size + 1, '\0');
    sysctlbyname("hw.machine", buffer.data(), &size, nullptr, 0);
    return QString::fromUtf8(buffer.data());
#else
    utsname names{};
    if (uname(&names) != 0)
        return {};
    const QString machine = QString::fromUtf8(names.machine);
    // Linux calls 64-bit ARM "aarch64" where macOS says "arm64".
    if (machine == QLatin1String("aarch64") || machine == QLatin1String("arm64"))
        return QStringLiteral("arm64");
    return machine;
#endif
}

QString loginName() {
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

} // namespace platform
