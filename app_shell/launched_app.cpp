#include "app_shell/launched_app.h"

#include "main_window/view_controller.h"

#include <QApplication>

LaunchedApp::LaunchedApp(QApplication& app) {
    frame.viewController()->viewDidLoad();
    delegate.attach(app);
    frame.show();
}
