#pragma once

#include "emulator_control/script_queue.h"

#include <QLabel>
#include <QTimer>

namespace main_window {

// A line in the window that says what the window is still waiting for, once the control
// script (or the disk under it) takes longer than a moment, and that it hangs when it
// hangs. Hidden while nothing is slow.
class ScriptNotice : public QLabel {
    Q_OBJECT

public:
    ScriptNotice(const emulator_control::ScriptQueue& queue, QWidget* parent);

    // Something was asked of the queue: watch it until it is idle again.
    void follow();

private:
    void look();

    const emulator_control::ScriptQueue& queue_;
    QTimer timer_;
};

} // namespace main_window
