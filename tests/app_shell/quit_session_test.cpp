#include "app_shell/app_delegate.h"
#include "app_shell/main_frame.h"
#include "emulator_control/process_probe.h"
#include "main_window/view_controller.h"
#include "tests/main_window/window_fixture.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

using window_test::AlertAnswerer;
using window_test::RecordingResources;
using window_test::waitUntil;

namespace {

// The whole quit while a game runs: the window closes, "stoppen" ends the emulator, the
// watcher is still probing and must neither crash nor keep the process from ending.
TEST(QuitDuringSession, StopsTheEmulatorAndEndsCleanly) {
    RecordingResources resources;
    AlertAnswerer answerer;
    auto frame = std::make_unique<MainFrame>();
    ViewController* controller = frame->viewController();
    controller->viewDidLoad();
    AppDelegate delegate;
    delegate.attach(*qApp);
    frame->show();

    resources.letEmulatorRun();
    controller->button_starten->click();
    ASSERT_TRUE(waitUntil(
        [&] { return emulator_control::isProcessRunning("dosbox-x --conf " + resources.root()); }));
    QTimer::singleShot(0, frame.get(), &QWidget::close);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(resources.stoppenFinished());
    frame.reset();
    EXPECT_EQ(resources.words(), (QStringList{"initial", "starten", "stoppen"}));
}

} // namespace
