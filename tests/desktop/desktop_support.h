#pragma once

#include <QAction>
#include <QByteArray>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMenu>
#include <QMenuBar>
#include <QString>

#include <utility>

namespace desktop_test {

// Lets posted layout and paint requests run before pixels or geometry are read.
inline void settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// A platform theme asked for (QT_QPA_PLATFORMTHEME) but not installed: Qt would quietly take
// its own instead.
inline bool themeMissing() {
    static const std::pair<QByteArray, QString> plugins[] = {
        {"kde", "KDEPlasmaPlatformTheme6.so"}, {"qt6ct", "libqt6ct.so"}, {"gtk3", "libqgtk3.so"}};
    const QByteArray asked = qgetenv("QT_QPA_PLATFORMTHEME");
    for (const auto& [theme, file] : plugins) {
        if (asked == theme)
            return !QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                                      "/platformthemes/" + file);
    }
    return false;
}

// The menu item in the Quit role, where the platform's Quit shortcut lands; nullptr: none.
inline QAction* quitAction(QMenuBar* bar) {
    QAction* quit = nullptr;
    for (QAction* menu : bar->actions()) {
        for (QAction* item : menu->menu()->actions()) {
            if (item->menuRole() == QAction::QuitRole)
                quit = item;
        }
    }
    return quit;
}

} // namespace desktop_test
