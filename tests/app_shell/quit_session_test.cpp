#include "app_shell/launched_app.h"
#include "emulator_control/process_probe.h"
#include "main_window/view_controller.h"
#include "tests/main_window/window_fixture.h"
#include "tests/support/temp_home.h"

#include <QApplication>
#include <QMessageBox>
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
    auto launched = std::make_unique<LaunchedApp>(*qApp);
    ViewController* controller = launched->frame.viewController();

    resources.letEmulatorRun();
    controller->button_starten->click();
    ASSERT_TRUE(waitUntil([] { return RecordingResources::emulatorListed(); }));
    QTimer::singleShot(0, &launched->frame, &QWidget::close);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(resources.stoppenFinished());
    launched.reset();
    EXPECT_EQ(resources.words(), (QStringList{"initial", "starten", "stoppen"}));
}

// A quit (a signal, the session ending) that closes the Zenit hint of a start: "stoppen"
// must come after any "starten", or the game would start once the launcher has gone.
TEST(QuitDuringHint, NoStartAfterTheStop) {
    RecordingResources resources;
    // This script's "starten" is slow to get going and records its word when it is done.
    const QString log = resources.root() + "/words.log";
    test_support::writeFile(resources.root() + "/script/script.command",
                            "[ \"$1\" = mt32_pruefen ] && exit 0\n"
                            "[ \"$1\" = starten ] && sleep 0.3\nprintf '%s\\n' \"$1\" >> '" +
                                log.toUtf8() + "'\n");
    window_test::store("Variante", "2");
    auto launched = std::make_unique<LaunchedApp>(*qApp);
    ViewController* controller = launched->frame.viewController();

    QTimer quitAtHint;
    QObject::connect(&quitAtHint, &QTimer::timeout, [] {
        if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            QApplication::quit();
    });
    quitAtHint.start(10);
    QTimer::singleShot(0, controller, [controller] { controller->button_starten->click(); });
    EXPECT_EQ(QApplication::exec(), 0);
    launched.reset();
    const QStringList words = resources.words();
    ASSERT_FALSE(words.isEmpty());
    EXPECT_EQ(words.last(), "stoppen") << words.join(' ').toStdString();
}

} // namespace
