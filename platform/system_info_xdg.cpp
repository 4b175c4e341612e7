#include "platform/system_info.h"

#include <QFile>

#include <sys/utsname.h>

namespace platform {

QString applicationDataFolder() {
    return xdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share")) + "/DerLastor";
}

bool displayPossible() {
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY") ||
           qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

QString executablePath() {
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

QString machineName() {
    utsname names{};
    if (uname(&names) != 0)
        return {};
    const QString machine = QString::fromUtf8(names.machine);
    // Linux calls 64-bit ARM "aarch64" where macOS says "arm64".
    if (machine == QLatin1String("aarch64") || machine == QLatin1String("arm64"))
        return QStringLiteral("arm64");
    return machine;
}

} // namespace platform
