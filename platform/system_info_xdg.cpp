/*
 * Answers the same questions from XDG variables, the display environment, /proc and uname. Nothing
 * here opens a display: the variables and arguments alone decide.
 */
#include "platform/system_info.h"

#include <QFile>

#include <cstring>

#include <sys/utsname.h>

namespace platform {

QString applicationDataFolder() {
    return xdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share")) + "/DerLastor";
}

bool displayPossible() {
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY") ||
           qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

bool needsDisplayServer(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        // Comparing 10 characters includes the "=", so "-platformtheme" does not match.
        if (std::strcmp(argv[i], "-platform") == 0 || std::strncmp(argv[i], "-platform=", 10) == 0)
            return false;
    }
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // Matching the beginning also accepts variants such as "wayland-egl" and lists such as
    // "xcb;offscreen".
    return platform.isEmpty() || platform.startsWith("xcb") || platform.startsWith("wayland");
}

QString executablePath() {
    // The kernel keeps this link pointing at the running binary, so neither argv nor PATH is
    // needed.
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
