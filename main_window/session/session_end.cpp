#include "main_window/session/session_end.h"

#include "main_window/messages/plain_text.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QMessageBox>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace main_window {

namespace {

// Longer than any note the script writes.
constexpr qsizetype noteLimit = 64;
// How many probes a session outlasts its emulator while the note still says it runs: its
// owner notes the end as soon as it has it, and one that was killed notes nothing.
constexpr int runningProbesLimit = 3;

bool isNumber(const QByteArray& text) {
    if (text.isEmpty() || text.size() > 10)
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// Opened without following a link and without blocking on a FIFO, then checked for what it
// is: a plain file of the user's own.
QByteArray readEndNote(const QString& path) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray text;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()) {
        text.resize(noteLimit + 1);
        const ssize_t got = ::read(fd, text.data(), static_cast<size_t>(text.size()));
        text.resize(got > 0 ? got : 0);
    }
    ::close(fd);
    return text;
}

} // namespace

SessionEnd parseSessionEnd(const QByteArray& note) {
    if (note.size() > noteLimit || !note.endsWith('\n') || note.count('\n') != 1)
        return {};
    const QList<QByteArray> words = note.chopped(1).split(' ');
    if (words.size() == 2 && words[0] == "running" && isNumber(words[1]))
        return {SessionEnd::Kind::Running, 0};
    if (words.size() != 3 || !isNumber(words[1]) || !isNumber(words[2]))
        return {};
    const int status = words[2].toInt();
    if (status > 255)
        return {};
    if (words[0] == "stopped")
        return {SessionEnd::Kind::Stopped, status};
    if (words[0] != "ended")
        return {};
    if (status == 0)
        return {SessionEnd::Kind::Normal, 0};
    // Bash's status for a child ended by signal N.
    if (status > 128 && status <= 128 + 64)
        return {SessionEnd::Kind::Crashed, status - 128};
    return {SessionEnd::Kind::Failed, status};
}

SessionEnd readSessionEnd(const QString& dataFolder) {
    return parseSessionEnd(readEndNote(dataFolder + QStringLiteral("/dosbox-x.end")));
}

SessionEndNotice::SessionEndNotice(QWidget* window, QString dataFolder)
    : window_(window), dataFolder_(std::move(dataFolder)) {}

std::function<bool()> SessionEndNotice::probe(std::function<bool()> emulatorListed) {
    watch_ = std::make_shared<Watch>();
    stopAsked_ = false;
    return [watch = watch_, listed = std::move(emulatorListed), folder = dataFolder_] {
        if (listed())
            return true;
        const SessionEnd end = readSessionEnd(folder);
        std::lock_guard lock(watch->mutex);
        watch->end = end;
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
        std::lock_guard lock(watch_->mutex);
        end = watch_->end;
    }
    watch_.reset();
    const QString text = message(end, dataFolder_ + QStringLiteral("/script.log"));
    if (text.isEmpty())
        return;
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Der Lastor"), text,
                                QMessageBox::Ok, window_);
    plainTextOnly(*box);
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
