#pragma once

#include "app_shell/app_delegate.h"
#include "app_shell/main_frame.h"

class QApplication;

// The running app as the program entry builds it: the main window after its start-up, then
// the delegate hooked into the application, then the window shown. The order matters: the
// window's own quit handling must run before the delegate's "stoppen".
class LaunchedApp {
public:
    explicit LaunchedApp(QApplication& app);

    MainFrame frame;
    AppDelegate delegate;
};
