#pragma once

class QApplication;

// Turns SIGTERM, SIGINT and SIGHUP (logout, Ctrl+C in a terminal, a system shutdown) into an
// ordinary quit, so "stoppen" still reaches the control script and no emulator is left behind.
void quitOnTerminationSignals(QApplication& app);
// Called right before the main loop: a quit asked for until then waits for it.
void mainLoopBegins();
