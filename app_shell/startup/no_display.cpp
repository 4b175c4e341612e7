#include "app_shell/startup/no_display.h"

#include "app_shell/startup/translations.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstring>

namespace {

// Whether Qt is left to the platforms that need a display: any other one (offscreen, a
// -platform argument) it decides itself.
bool needsDisplay(int argc, char** argv) {
#ifdef Q_OS_MACOS
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return false;
#else
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strncmp(argv[i], "-platform=", 10) == 0)
            return false;
    }
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    return platform.isEmpty() || platform.startsWith("xcb") || platform.startsWith("wayland");
#endif
}

} // namespace

std::optional<int> refuseWithoutDisplay(int argc, char** argv) {
    if (!needsDisplay(argc, argv) || !qgetenv("DISPLAY").isEmpty() ||
        !qgetenv("WAYLAND_DISPLAY").isEmpty())
        return std::nullopt;
    // Only for the translations.
    int coreArgc = 1;
    QCoreApplication app(coreArgc, argv);
    installTranslations(app);
    const QString name = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
    const QString line = QCoreApplication::translate(
                             "NoDisplay", "%1: Kein Bildschirm: Weder DISPLAY noch "
                                          "WAYLAND_DISPLAY ist gesetzt. Starten Sie Der Lastor "
                                          "in einer grafischen Sitzung.\n")
                             .arg(name);
    const QByteArray bytes = line.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, bytes.size(), stderr);
    return 1;
}
