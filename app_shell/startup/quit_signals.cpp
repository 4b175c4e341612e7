#include "app_shell/startup/quit_signals.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};
bool mainLoopRuns = false;
// How soon a quit held up by a modal box or the start-up looks again.
constexpr int quitRetryMs = 10;

// The usual quit once the main loop runs. A modal box's loop inside it is left with the quit
// (exit() ends every loop, and the quit's handlers run first, so nothing the box held back
// starts). Before the main loop (the Zenit hint at start-up), whose start would forget a quit,
// each box is answered as if closed until the main loop runs.
void quitWhenFree() {
    QWidget* modal = QApplication::activeModalWidget();
    if (mainLoopRuns) {
        if (modal)
            QCoreApplication::exit(0);
        else
            QApplication::quit();
        return;
    }
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else if (modal)
        modal->close();
    QTimer::singleShot(quitRetryMs, qApp, quitWhenFree);
}

// Only async-signal-safe work here: the event loop picks the byte up.
void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
}

} // namespace

void quitOnTerminationSignals(QApplication& app) {
    if (pipe(signalPipe) != 0)
        return;
    // Still single-threaded here, so no child can inherit the pipe before it is marked; a
    // full pipe must never block the handler.
    for (int fd : signalPipe)
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    fcntl(signalPipe[1], F_SETFL, O_NONBLOCK);
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = read(signalPipe[0], &byte, 1);
        quitWhenFree();
    });

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

void mainLoopBegins() {
    mainLoopRuns = true;
}
