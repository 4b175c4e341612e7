#include "platform/system_info.h"

#include <QDir>

#include <vector>

#include <sys/sysctl.h>

namespace platform {

QString applicationDataFolder() {
    return QDir::homePath() + "/Library/Application Support/DerLastor";
}

bool displayPossible() {
    return true;
}

QString machineName() {
    size_t size = 0;
    sysctlbyname("hw.machine", nullptr, &size, nullptr, 0);
    std::vector<char> buffer(size + 1, '\0');
    sysctlbyname("hw.machine", buffer.data(), &size, nullptr, 0);
    return QString::fromUtf8(buffer.data());
}

} // namespace platform
