#include "app_shell/launched_app.h"
#include "emulator_control/process_probe.h"
#include "main_window/session/script_notice.h"
#include "main_window/view_controller.h"
#include "tests/main_window/window_fixture.h"
#include "tests/support/files.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <condition_variable>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    ASSERT_TRUE(waitUntil([controller] { return controller->button_starten->isEnabled(); }));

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
    // Start as soon as it is usable, once "initial" has ended.
    QTimer startOnceUsable;
    QObject::connect(&startOnceUsable, &QTimer::timeout, controller,
                     [&startOnceUsable, controller] {
                         if (!controller->button_starten->isEnabled())
                             return;
                         startOnceUsable.stop();
                         controller->button_starten->click();
                     });
    startOnceUsable.start(5);
    EXPECT_EQ(QApplication::exec(), 0);
    launched.reset();
    const QStringList words = resources.words();
    ASSERT_FALSE(words.isEmpty());
    EXPECT_EQ(words.last(), "stoppen") << words.join(' ').toStdString();
}

// Ends the test process with a failure when the guarded part has not finished in time: a
// part that hangs on the window's thread could not fail otherwise.
class Watchdog {
public:
    explicit Watchdog(const char* what)
        : thread_([this, what] {
              std::unique_lock lock(mutex_);
              if (!wake_.wait_for(lock, std::chrono::seconds(90), [this] { return done_; })) {
                  std::fprintf(stderr, "hangs: %s\n", what);
                  _exit(1);
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread thread_;
};

// A script whose "starten" hangs and shrugs off TERM (a read that blocks, say), and whose
// "stoppen" does the same while the flag file exists. Each word is logged with the
// messages mode it was run in.
class HangingScript {
public:
    explicit HangingScript(RecordingResources& resources) : root_(resources.root()) {
        test_support::writeFile(
            root_ + "/script/script.command",
            "printf '%s %s\\n' \"$1\" \"${DERLASTOR_MESSAGES:-}\" >> '" + log().toUtf8() +
                "'\ncase \"$1\" in\nstarten) trap '' TERM; sleep 600 ;;\n"
                "stoppen) [ -e '" +
                flag().toUtf8() + "' ] && { trap '' TERM; sleep 600; } ;;\nesac\nexit 0\n");
    }
    QString log() const { return root_ + "/hanging.log"; }
    QString flag() const { return root_ + "/stoppen.hangs"; }
    QByteArray logged() const { return test_support::readFile(log()); }

private:
    QString root_;
};

// Quitting never waits for the script: a "starten" that hangs is ended, "stoppen" still
// runs (its messages to the log only), and the launcher goes in about two seconds.
TEST(QuitWhileStartHangs, EndsWithoutWaitingForTheScript) {
    RecordingResources resources;
    const HangingScript script(resources);
    AlertAnswerer answerer;
    auto launched = std::make_unique<LaunchedApp>(*qApp);
    ViewController* controller = launched->frame.viewController();
    ASSERT_TRUE(waitUntil([controller] { return controller->button_starten->isEnabled(); }));
    controller->button_starten->click();
    ASSERT_TRUE(waitUntil([&] { return script.logged().contains("starten"); }));

    QElapsedTimer quitting;
    {
        const Watchdog watchdog("the quit");
        quitting.start();
        QTimer::singleShot(0, qApp, &QApplication::quit);
        EXPECT_EQ(QApplication::exec(), 0);
        launched.reset();
    }
    std::cout << "quit took " << quitting.elapsed() << " ms\n";
    EXPECT_TRUE(script.logged().contains("stoppen log\n")) << script.logged().toStdString();
}

// Stop while "starten" hangs: the window goes on answering while "stoppen" runs, even one
// that hangs too, and the quit after it is not held up by either.
TEST(StopWhileStartHangs, TheWindowGoesOnAnswering) {
    RecordingResources resources;
    const HangingScript script(resources);
    AlertAnswerer answerer;
    auto launched = std::make_unique<LaunchedApp>(*qApp);
    ViewController* controller = launched->frame.viewController();
    ASSERT_TRUE(waitUntil([controller] { return controller->button_starten->isEnabled(); }));
    controller->button_starten->click();
    ASSERT_TRUE(waitUntil([&] { return script.logged().contains("starten"); }));
    window_test::waitPastDoubleClick();
    test_support::writeFile(script.flag(), "");

    const Watchdog watchdog("Stop or the quit after it");
    controller->button_stoppen->click();
    bool answered = false;
    QTimer::singleShot(0, controller, [&answered] { answered = true; });
    EXPECT_TRUE(waitUntil([&] { return answered && script.logged().contains("stoppen \n"); }));
    EXPECT_TRUE(controller->button_starten->isHidden()) << "the session goes on";
    QTimer::singleShot(0, qApp, &QApplication::quit);
    EXPECT_EQ(QApplication::exec(), 0);
    launched.reset();
    EXPECT_TRUE(script.logged().contains("stoppen log\n")) << script.logged().toStdString();
}

// A settings word that hangs, shrugging off TERM, until its FIFO is written to. Each word is
// logged with the messages mode it was run in.
class HangingWord {
public:
    explicit HangingWord(RecordingResources& resources) : root_(resources.root()) {
        mkfifo(QFile::encodeName(fifo()).constData(), 0600);
        test_support::writeFile(root_ + "/script/script.command",
                                "[ \"$1\" = mt32_pruefen ] && exit 0\n"
                                "printf '%s %s\\n' \"$1\" \"${DERLASTOR_MESSAGES:-}\" >> '" +
                                    log().toUtf8() +
                                    "'\n[ \"$1\" = _aufloesung ] && { trap '' TERM; read -r _ < '" +
                                    fifo().toUtf8() + "'; }\nexit 0\n");
    }
    QString log() const { return root_ + "/hanging.log"; }
    QString fifo() const { return root_ + "/fifo"; }
    QByteArray logged() const { return test_support::readFile(log()); }
    void release() const {
        const int fd = ::open(QFile::encodeName(fifo()).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            (void)::write(fd, "\n", 1);
            ::close(fd);
        }
    }

private:
    QString root_;
};

// Until the window's thread has handled an event posted now.
bool windowAnswers(QObject* window) {
    bool answered = false;
    QTimer::singleShot(0, window, [&answered] { answered = true; });
    return waitUntil([&answered] { return answered; });
}

void chooseResolution(ViewController* controller, const QString& value) {
    const int index = controller->aufloesung->findData(value);
    controller->aufloesung->setCurrentIndex(index);
    emit controller->aufloesung->activated(index);
}

// While a settings word hangs the window goes on answering, says what it waits for, and Start
// waits for the word: "starten" must find what the word wrote.
TEST(HangingWord, TheWindowAnswersTellsAndStartWaitsForTheWord) {
    RecordingResources resources;
    const HangingWord script(resources);
    AlertAnswerer answerer;
    auto launched = std::make_unique<LaunchedApp>(*qApp);
    ViewController* controller = launched->frame.viewController();
    ASSERT_TRUE(waitUntil([controller] { return controller->button_starten->isEnabled(); }));

    chooseResolution(controller, "2");
    ASSERT_TRUE(waitUntil([&] { return script.logged().contains("_aufloesung"); }));
    EXPECT_TRUE(windowAnswers(controller));
    const auto* notice = controller->findChild<main_window::ScriptNotice*>();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(waitUntil([notice] {
        return !notice->isHidden() &&
               notice->text() == "Die Einstellungen werden noch gespeichert …";
    }));
    controller->button_starten->click();
    EXPECT_TRUE(windowAnswers(controller));
    EXPECT_FALSE(script.logged().contains("starten"));

    script.release();
    EXPECT_TRUE(waitUntil([&] { return script.logged().contains("starten"); }));
    EXPECT_TRUE(script.logged().startsWith("initial \n_aufloesung \nstarten \n"))
        << script.logged().toStdString();
    EXPECT_TRUE(waitUntil([notice] { return notice->isHidden(); }));
    QTimer::singleShot(0, qApp, &QApplication::quit);
    EXPECT_EQ(QApplication::exec(), 0);
    launched.reset();
}

// The quit does not wait for a word that hangs: it is ended, the Start asked for behind it
// never comes, and "stoppen" still runs.
TEST(HangingWord, QuitEndsTheLauncherAnyway) {
    RecordingResources resources;
    const HangingWord script(resources);
    AlertAnswerer answerer;
    auto launched = std::make_unique<LaunchedApp>(*qApp);
    ViewController* controller = launched->frame.viewController();
    ASSERT_TRUE(waitUntil([controller] { return controller->button_starten->isEnabled(); }));
    chooseResolution(controller, "3");
    ASSERT_TRUE(waitUntil([&] { return script.logged().contains("_aufloesung"); }));
    controller->button_starten->click();

    QElapsedTimer quitting;
    {
        const Watchdog watchdog("the quit while a word hangs");
        quitting.start();
        QTimer::singleShot(0, qApp, &QApplication::quit);
        EXPECT_EQ(QApplication::exec(), 0);
        launched.reset();
    }
    std::cout << "quit took " << quitting.elapsed() << " ms\n";
    EXPECT_TRUE(script.logged().contains("stoppen log\n")) << script.logged().toStdString();
    EXPECT_FALSE(script.logged().contains("starten")) << script.logged().toStdString();
}

} // namespace
