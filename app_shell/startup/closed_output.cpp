#include "app_shell/startup/closed_output.h"

#include <csignal>

namespace {

void onBrokenPipe(int) {}

} // namespace

void surviveClosedOutput() {
    // A handler rather than SIG_IGN: exec resets a handler, so the control script and the
    // emulator still get the default action their pipelines rely on.
    struct sigaction action = {};
    action.sa_handler = onBrokenPipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGPIPE, &action, nullptr);
}
