#include "app_shell/startup/no_display.h"

#include "app_shell/startup/translations.h"
#include "platform/system_info.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

std::optional<int> refuseWithoutDisplay(int argc, char** argv) {
    if (!platform::needsDisplayServer(argc, argv) || !qgetenv("DISPLAY").isEmpty() ||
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
