/*
 * Polls the script queue from a timer and turns the job it is busy with into one line of text.
 * follow() starts the timer; look() shows or hides the label and stops the timer once the queue is
 * idle, so follow() has to be called again when new work is queued.
 */
#include "main_window/session/script_notice.h"

#include <chrono>

namespace main_window {

namespace {

using namespace std::chrono_literals;
using Kind = emulator_control::ScriptQueue::Kind;

// A settings word takes a few hundredths of a second; past these the player hears of it.
constexpr auto slow = 3s;
constexpr auto hung = 20s;
constexpr int lookMs = 250;

} // namespace

ScriptNotice::ScriptNotice(const emulator_control::ScriptQueue& queue, QWidget* parent)
    : QLabel(parent), queue_(queue) {
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    hide();
    timer_.setInterval(lookMs);
    connect(&timer_, &QTimer::timeout, this, &ScriptNotice::look);
}

void ScriptNotice::follow() {
    // Starting a running QTimer begins its interval anew, so frequent calls would keep putting
    // look() off.
    if (!timer_.isActive())
        timer_.start();
}

void ScriptNotice::look() {
    const std::optional<emulator_control::ScriptQueue::Busy> busy = queue_.busy();
    if (!busy || busy->running < slow) {
        // No busy job alone does not end the polling: the queue must be idle as well.
        if (!busy && queue_.idle())
            timer_.stop();
        setHidden(true);
        return;
    }
    QString text;
    switch (busy->kind) {
    case Kind::Settings:
        text = tr("Die Einstellungen werden noch gespeichert …");
        break;
    case Kind::Initial:
        text = tr("Die Spieldateien werden noch eingerichtet …");
        break;
    case Kind::Stop:
        text = tr("Das Spiel wird noch beendet …");
        break;
    case Kind::Check:
        text = tr("Der Lastor wartet noch auf das Steuerskript …");
        break;
    }
    // Replaces the text chosen above, whatever the kind. The cast cuts fractions off: 20.9 s reads
    // as 20.
    if (busy->running >= hung)
        text = tr("Das Steuerskript antwortet seit %1 Sekunden nicht; vielleicht hängt der "
                  "Datenträger mit Ihren Spieldaten. Der Lastor wartet weiter und lässt sich "
                  "jederzeit beenden.")
                   .arg(std::chrono::duration_cast<std::chrono::seconds>(busy->running).count());
    setText(text);
    setAccessibleName(text);
    setHidden(false);
}

} // namespace main_window
