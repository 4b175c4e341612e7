#pragma once

#include "app_shell/app_delegate.h"
#include "app_shell/main_frame.h"
#include "emulator_control/script_runner.h"

#include <memory>

class QApplication;

// The running app as the program entry builds it: the main window after its start-up, then
// the delegate hooked into the application, then the window shown. The order matters: the
// window's own quit handling must run before the delegate's "stoppen".
class LaunchedApp {
public:
    // `initial`: the control script's "initial", when the program entry has started it already.
    explicit LaunchedApp(QApplication& app,
                         std::unique_ptr<emulator_control::ScriptRun> initial = {});

    MainFrame frame;
    AppDelegate delegate;
};
