#include "main_window/session/start_notes.h"

#include "main_window/messages/plain_text.h"

#include <QFile>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace main_window {

namespace {

// Two notes for each of the two sound settings, with room to spare.
constexpr qsizetype startNotesLimit = 16 * 1024;

// Without blocking, and only a plain file of the user's own: a FIFO or a device in its place
// would hold up the worker that reads it, and all that waits behind it.
QByteArray readNotesFile(const QString& path) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray text;
    struct stat info = {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
        info.st_size <= startNotesLimit) {
        text.resize(startNotesLimit + 1);
        const ssize_t got = ::read(fd, text.data(), text.size());
        text.resize(got > 0 && got <= startNotesLimit ? got : 0);
    }
    ::close(fd);
    return text;
}

// The variable the script compares each kind of note by.
QString toldVariable(const QByteArray& kind) {
    if (kind == "fallback")
        return QStringLiteral("DERLASTOR_FALLBACK_GEMELDET");
    if (kind == "mt32")
        return QStringLiteral("DERLASTOR_MT32_GEMELDET");
    return {};
}

} // namespace

QList<StartNote> readStartNotes(const QString& dataFolder) {
    return startNotesOf(readNotesFile(dataFolder + QStringLiteral("/start.notes")));
}

QList<StartNote> startNotesOf(const QByteArray& text) {
    if (text.isEmpty() || !text.endsWith('\n') || text.contains('\0') || text.contains('\r'))
        return {};
    QList<StartNote> notes;
    for (const QByteArray& line : text.chopped(1).split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 5 || fields[0].isEmpty() || fields[2].isEmpty() ||
            fields[3].isEmpty() || toldVariable(fields[1]).isEmpty())
            return {};
        notes.append({QString::fromUtf8(fields[0]),
                      toldVariable(fields[1]) + '=' + QString::fromUtf8(fields[2]),
                      QString::fromUtf8(fields[3]), QString::fromUtf8(fields[4])});
    }
    return notes;
}

QStringList StartNotes::tell(const QList<StartNote>& notes, const QString& soundKey) const {
    QStringList told;
    if (const QString screen = availableScreen(); !screen.isEmpty())
        told.append(screen);
    for (const StartNote& note : notes) {
        if (note.soundKey != soundKey)
            continue;
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Der Lastor"), note.text,
                        QMessageBox::Ok, window_);
        box.setInformativeText(note.todo);
        plainTextOnly(box);
        box.exec();
        told.append(note.told);
    }
    return told;
}

// The script fits the game window into the screen this window is on.
QString StartNotes::availableScreen() const {
    const QScreen* shown = window_->screen();
    if (!shown)
        return {};
    const QSize room = shown->availableGeometry().size() * shown->devicePixelRatio();
    return QStringLiteral("DERLASTOR_SCREEN=%1x%2").arg(room.width()).arg(room.height());
}

} // namespace main_window
