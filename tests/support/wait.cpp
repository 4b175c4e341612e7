#include "tests/support/wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>

namespace test_support {

bool waitUntil(const std::function<bool()>& done, int timeoutMs, int pauseMicros) {
    const QDeadlineTimer deadline(timeoutMs);
    // The events get at most twice the pause, and a millisecond at least.
    const int eventsMs = std::max(1, pauseMicros / 500);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, eventsMs);
        QThread::usleep(static_cast<unsigned long>(pauseMicros));
    }
    return true;
}

} // namespace test_support
