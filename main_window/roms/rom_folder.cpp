#include "main_window/roms/rom_folder.h"

#include "platform/system_info.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace main_window {

namespace {

QString describe(const std::error_code& error, const QString& path) {
    const QString name = QFileInfo(path).fileName();
    switch (error.value()) {
    case ENOENT:
        return QStringLiteral("Der Ordner „%1“ existiert nicht.").arg(name);
    case ENOTDIR:
        return QStringLiteral("„%1“ ist kein Ordner.").arg(name);
    case EACCES:
    case EPERM:
        return QStringLiteral("Keine Berechtigung, den Ordner „%1“ zu lesen.").arg(name);
    default:
        return QStringLiteral("Der Ordner „%1“ kann nicht gelesen werden (%2).")
            .arg(name, QString::fromLocal8Bit(std::strerror(error.value())));
    }
}

} // namespace

QString romFolderPath() {
    return platform::applicationDataFolder() + QStringLiteral("/mt32");
}

RomFolderListing listRomFolder(const QString& path) {
    std::error_code error;
    const std::filesystem::directory_iterator entries(path.toStdString(), error);
    if (error)
        return {false, false, describe(error, path)};
    return {true, entries != std::filesystem::directory_iterator(), {}};
}

} // namespace main_window
