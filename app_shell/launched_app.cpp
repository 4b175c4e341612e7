#include "app_shell/launched_app.h"

#include "app_shell/startup/window_position.h"
#include "main_window/view_controller.h"

#include <QApplication>

LaunchedApp::LaunchedApp(QApplication& app, std::unique_ptr<emulator_control::ScriptRun> initial) {
    if (initial)
        frame.viewController()->takeStartedInitial(std::move(initial));
    frame.viewController()->viewDidLoad();
    // Gone from the screen at once: the quit may still wait a moment for the script.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &frame, [this] {
        keepWindowPosition(frame);
        frame.hide();
    });
    delegate.attach(app);
    restoreWindowPosition(frame);
    frame.show();
}
