/*
 * Remembers how a game session ended and says so if it ended badly. probe() makes a fresh Watch
 * for each session, and the closure it returns records there the last end it read from the data
 * folder. sessionEnded() takes that record under the same mutex and opens a box when message() has
 * a text for it. stopAsked() silences the box until the next probe().
 */
#include "main_window/session/session_end.h"

#include "main_window/messages/plain_text.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace main_window {

using emulator_control::readSessionEnd;
using emulator_control::SessionEnd;

namespace {

// How many probes a session outlasts its emulator while the note still says it runs: its
// owner notes the end as soon as it has it, and one that was killed notes nothing.
constexpr int runningProbesLimit = 3;

} // namespace

SessionEndNotice::SessionEndNotice(QWidget* window, QString dataFolder)
    : window_(window), dataFolder_(std::move(dataFolder)) {}

std::function<bool()> SessionEndNotice::probe(std::function<bool()> emulatorListed) {
    watch_ = std::make_shared<Watch>();
    stopAsked_ = false;
    return [watch = watch_, listed = std::move(emulatorListed), folder = dataFolder_] {
        // While the emulator is listed, the note is not read and no running probe is counted.
        if (listed())
            return true;
        const SessionEnd end = readSessionEnd(folder);
        std::lock_guard lock(watch->mutex);
        watch->end = end;
        // The count goes up only while the note says Running: the first three such probes keep the
        // session alive, the fourth ends it.
        return end.kind == SessionEnd::Kind::Running &&
               ++watch->runningProbes <= runningProbesLimit;
    };
}

void SessionEndNotice::stopAsked() {
    stopAsked_ = true;
}

void SessionEndNotice::sessionEnded() {
    if (!watch_ || stopAsked_)
        return;
    SessionEnd end;
    {
        // Copied out under the lock, so that the mutex is not held while the box is built.
        std::lock_guard lock(watch_->mutex);
        end = watch_->end;
    }
    // Without a Watch, a second call for the same session returns early and shows no second box.
    watch_.reset();
    const QString text = message(end, dataFolder_ + QStringLiteral("/script.log"));
    if (text.isEmpty())
        return;
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Der Lastor"), text,
                                QMessageBox::Ok, window_);
    plainTextOnly(*box);
    // open() returns at once, so the box has to outlive this method; it deletes itself when
    // closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

QString SessionEndNotice::message(const SessionEnd& end, const QString& logFile) {
    QString what;
    switch (end.kind) {
    case SessionEnd::Kind::Crashed:
        what = QCoreApplication::translate("SessionEndNotice",
                                           "Das Spiel ist unerwartet beendet worden: Der "
                                           "Emulator ist abgestürzt (Signal %1).")
                   .arg(end.detail);
        break;
    case SessionEnd::Kind::Failed:
        what = QCoreApplication::translate("SessionEndNotice",
                                           "Das Spiel ist unerwartet beendet worden: Der "
                                           "Emulator hat sich mit dem Status %1 beendet.")
                   .arg(end.detail);
        break;
    // Other kinds, Running among them, give an empty text, which sessionEnded() takes as nothing
    // to say.
    default:
        return {};
    }
    return what + QLatin1Char(' ') +
           QCoreApplication::translate("SessionEndNotice",
                                       "Starten Sie das Spiel noch einmal. Das Protokoll liegt "
                                       "in %1.")
               .arg(logFile);
}

} // namespace main_window
