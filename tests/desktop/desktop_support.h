#pragma once

#include <QCoreApplication>
#include <QEventLoop>

namespace desktop_test {

// Lets posted layout and paint requests run before pixels or geometry are read.
inline void settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

} // namespace desktop_test
