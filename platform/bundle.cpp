/*
 * Locates the app's files from a single root: either the path given to setResourcePath or one
 * computed from the executable's place. The other path lookups go through resourcePath(), so an
 * override moves them all at once.
 */
#include "platform/bundle.h"

#include "platform/system_info.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

Bundle& Bundle::main() {
    static Bundle bundle;
    return bundle;
}

QString Bundle::resourcePath() const {
    // An empty override counts as none, so setting an empty path restores the computed root.
    if (!resourcePath_.isEmpty())
        return resourcePath_;
    // From the program's own file, so it is known before the application object exists.
    const QString programFolder = QFileInfo(executablePath()).absolutePath();
#ifdef Q_OS_MACOS
    return QDir::cleanPath(programFolder + "/../Resources");
#else
    return QDir::cleanPath(programFolder + "/../share/derlastor");
#endif
}

QString Bundle::bundlePath() const {
    // Two levels up from the root: /usr/share/derlastor gives /usr.
    return QDir::cleanPath(resourcePath() + "/../..");
}

QString Bundle::pathForResource(const QString& name, const QString& type,
                                const QString& directory) const {
    QString path = resourcePath();
    if (!directory.isEmpty())
        path += '/' + directory;
    path += '/' + name;
    if (!type.isEmpty())
        path += '.' + type;
    path = QDir::cleanPath(path);
    return QFileInfo(path).isFile() ? path : QString();
}

QString Bundle::shortVersionString() const {
    return QStringLiteral(DERLASTOR_SHORT_VERSION);
}

void Bundle::setResourcePath(const QString& path) {
    resourcePath_ = path;
}

} // namespace platform
