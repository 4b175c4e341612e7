/*
 * Answers the questions about system and program from fixed values and macOS calls; a window is
 * taken to be possible at all times.
 */
#include "platform/system_info.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

#include <mach-o/dyld.h>
#include <sys/sysctl.h>

namespace platform {

QString applicationDataFolder() {
    return QDir::homePath() + "/Library/Application Support/DerLastor";
}

bool displayPossible() {
    return true;
}

bool needsDisplayServer(int, char**) {
    return false;
}

QString executablePath() {
    uint32_t size = 0;
    // With size 0 this call only reports the length needed, and the second one fills the buffer.
    _NSGetExecutablePath(nullptr, &size);
    std::vector<char> buffer(size + 1, '\0');
    if (_NSGetExecutablePath(buffer.data(), &size) != 0)
        return {};
    return QFileInfo(QFile::decodeName(buffer.data())).canonicalFilePath();
}

QString machineName() {
    size_t size = 0;
    sysctlbyname("hw.machine", nullptr, &size, nullptr, 0);
    // The extra zeroed byte keeps the text terminated, and empty if the query fails.
    std::vector<char> buffer(size + 1, '\0');
    sysctlbyname("hw.machine", buffer.data(), &size, nullptr, 0);
    return QString::fromUtf8(buffer.data());
}

} // namespace platform
