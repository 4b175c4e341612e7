/*
 * Turns the small files in the data folder into typed values. Each file has a parser that works on
 * bytes alone and a reader that fetches a bounded text and passes an empty one on when there is
 * none to use; every parser answers an empty text with its unknown, zero or empty result.
 * ScriptState adds a memory for two of the files: its read methods store what they found under a
 * mutex, and the getters return that without touching the disk.
 */
#include "emulator_control/script_state.h"

#include "platform/small_file.h"

#include <limits>
#include <mutex>

namespace emulator_control {

namespace {

// Far beyond what the script writes. The note and the state count whole, and a longer one
// is none of the script's; of the pid file the script reads only the first line.
constexpr qsizetype noteLimit = 64;
constexpr qsizetype stateLimit = 1024;
constexpr qsizetype pidLimit = 4096;
// Two notes for each of the two sound settings, with room to spare.
constexpr qsizetype startNotesLimit = 16 * 1024;
constexpr qsizetype endNoteLimit = 64;

QByteArray withoutNul(QByteArray text) {
    return text.replace('\0', QByteArray());
}

// The whole file at `path`, or nothing when it is longer than `limit`.
std::optional<QByteArray> wholeFile(const QString& path, qsizetype limit,
                                    platform::Links links = platform::Links::Refuse) {
    // One byte more than allowed is asked for, so that a longer file shows itself: with a limit of
    // 64, a text of 64 bytes passes and one of 65 is refused rather than taken for a whole one.
    std::optional<QByteArray> text = platform::readSmallFile(path, limit + 1, links);
    if (text && text->size() > limit)
        text.reset();
    return text;
}

// One to ten digits and nothing else, so a sign or the empty word between two spaces is refused.
bool isNumber(const QByteArray& text) {
    if (text.isEmpty() || text.size() > 10)
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// The variable the script compares each kind of note by.
QString toldVariable(const QByteArray& kind) {
    // An empty result means an unknown kind, by which startNotesOf refuses the text.
    if (kind == "fallback")
        return QStringLiteral("DERLASTOR_FALLBACK_GEMELDET");
    if (kind == "mt32")
        return QStringLiteral("DERLASTOR_MT32_GEMELDET");
    return {};
}

} // namespace

FoundEmulator emulatorOfNote(const QByteArray& text) {
    const QByteArray note = withoutNul(text);
    // The line end is part of the comparison: a note cut short to "dosbox" is Unknown, not the
    // classic emulator.
    if (note == "dosbox-x\n")
        return FoundEmulator::DosboxX;
    if (note == "dosbox\n")
        return FoundEmulator::ClassicDosbox;
    if (note == "none\n")
        return FoundEmulator::None;
    return FoundEmulator::Unknown;
}

RomState romStateOf(const QByteArray& text) {
    const QByteArray bytes = withoutNul(text);
    if (!bytes.endsWith('\n') || bytes.count('\n') != 1)
        return {};
    const QString line = QString::fromUtf8(bytes.chopped(1));
    // The first tab divides, and later ones stay in the detail. "vorhanden", a tab and "CM-32L
    // 1.02" give Complete with the detail "CM-32L 1.02".
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    const QString kind = tab < 0 ? line : line.left(tab);
    const QString detail = tab < 0 ? QString() : line.mid(tab + 1);
    if (detail.isEmpty())
        return {};
    if (kind == QLatin1String("fehlen"))
        return {RomState::Kind::Missing, detail};
    if (kind == QLatin1String("vorhanden"))
        return {RomState::Kind::Complete, detail};
    // Compared as UTF-16, because QLatin1String would take the two UTF-8 bytes of the umlaut for
    // two characters.
    if (kind == QStringLiteral("unvollständig"))
        return {RomState::Kind::Incomplete, detail};
    return {};
}

qint64 pidOfRecord(const QByteArray& text) {
    // As `read -r -n 16`: up to the first line end, 16 characters at most.
    QByteArray line = withoutNul(text);
    if (const qsizetype end = line.indexOf('\n'); end >= 0)
        line.truncate(end);
    line.truncate(16);
    // Ten digits keep the sum below well within qint64. Refusing a leading zero refuses 0 itself
    // as well, which is left to mean no process.
    if (line.isEmpty() || line.size() > 10 || line.front() == '0')
        return 0;
    qint64 pid = 0;
    for (const char c : line) {
        if (c < '0' || c > '9')
            return 0;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

pid_t readRecordedPid(const QString& dataFolder) {
    const qint64 pid =
        pidOfRecord(platform::readSmallFile(dataFolder + QStringLiteral("/dosbox-x.pid"), pidLimit)
                        .value_or(QByteArray()));
    // Ten digits can exceed pid_t: cut to 32 bits, 4294967297 would become 1, the number of a
    // different process.
    return pid <= std::numeric_limits<pid_t>::max() ? pid_t(pid) : 0;
}

SessionEnd parseSessionEnd(const QByteArray& note) {
    if (note.size() > endNoteLimit || !note.endsWith('\n') || note.count('\n') != 1)
        return {};
    // split keeps empty parts, so a doubled space gives a word too many or an empty one, and the
    // note is Unknown.
    const QList<QByteArray> words = note.chopped(1).split(' ');
    if (words.size() == 2 && words[0] == "running" && isNumber(words[1]))
        return {SessionEnd::Kind::Running, 0};
    if (words.size() != 3 || !isNumber(words[1]) || !isNumber(words[2]))
        return {};
    const int status = words[2].toInt();
    if (status > 255)
        return {};
    // Decided before the status is interpreted: "stopped 4711 143" is a stop with detail 143, not
    // a crash by signal 15.
    if (words[0] == "stopped")
        return {SessionEnd::Kind::Stopped, status};
    if (words[0] != "ended")
        return {};
    if (status == 0)
        return {SessionEnd::Kind::Normal, 0};
    // Bash's status for a child ended by signal N.
    if (status > 128 && status <= 128 + 64)
        return {SessionEnd::Kind::Crashed, status - 128};
    // "ended 4711 139" was Crashed with signal 11 above; statuses such as 2 or 200 come here
    // unchanged.
    return {SessionEnd::Kind::Failed, status};
}

SessionEnd readSessionEnd(const QString& dataFolder) {
    return parseSessionEnd(wholeFile(dataFolder + QStringLiteral("/dosbox-x.end"), endNoteLimit)
                               .value_or(QByteArray()));
}

QList<StartNote> startNotesOf(const QByteArray& text) {
    // All or nothing: one bad line discards every note. Unlike in the other parsers, a NUL is not
    // skipped but refuses the text.
    if (text.isEmpty() || !text.endsWith('\n') || text.contains('\0') || text.contains('\r'))
        return {};
    QList<StartNote> notes;
    // The last line end is cut off first, or split would add an empty line that fails the field
    // count.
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

QList<StartNote> readStartNotes(const QString& dataFolder) {
    return startNotesOf(wholeFile(dataFolder + QStringLiteral("/start.notes"), startNotesLimit)
                            .value_or(QByteArray()));
}

// Shared by all copies of a ScriptState. The folder is const and read without the lock; the mutex
// guards the two results.
struct ScriptState::Kept {
    const QString dataFolder;
    std::mutex mutex;
    FoundEmulator emulatorNote = FoundEmulator::Unknown;
    RomState romState;
};

ScriptState::ScriptState(QString dataFolder)
    : kept_(std::make_shared<Kept>(std::move(dataFolder))) {}

FoundEmulator ScriptState::readEmulatorNote() const {
    // A link to a note is taken: the script puts a note of its own in its place at its next
    // "initial".
    const FoundEmulator found =
        emulatorOfNote(wholeFile(kept_->dataFolder + QStringLiteral("/emulator"), noteLimit,
                                 platform::Links::Follow)
                           .value_or(QByteArray()));
    // Locked only after the file was read, so a getter on the GUI thread does not wait for the
    // disk. A failed read is stored too and replaces an earlier result with Unknown.
    std::lock_guard lock(kept_->mutex);
    kept_->emulatorNote = found;
    return found;
}

RomState ScriptState::readRomState() const {
    const RomState state =
        romStateOf(wholeFile(kept_->dataFolder + QStringLiteral("/mt32.state"), stateLimit)
                       .value_or(QByteArray()));
    std::lock_guard lock(kept_->mutex);
    kept_->romState = state;
    return state;
}

// The two results are stored under separate locks, so a getter in between may see a new note
// beside the old ROM state.
void ScriptState::refresh() const {
    readEmulatorNote();
    readRomState();
}

FoundEmulator ScriptState::emulatorNote() const {
    std::lock_guard lock(kept_->mutex);
    return kept_->emulatorNote;
}

RomState ScriptState::romState() const {
    std::lock_guard lock(kept_->mutex);
    return kept_->romState;
}

} // namespace emulator_control
