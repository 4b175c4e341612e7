#include "main_window/roms/rom_check.h"

#include "emulator_control/command_words.h"
#include "emulator_control/script_runner.h"

#include <QFile>
#include <QMetaObject>

#include <algorithm>
#include <chrono>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace main_window {

namespace {

// Opened without blocking and read only as a plain file: a FIFO or a device in its place
// must not hold the window up.
QByteArray readSmallFile(const QString& path) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray text;
    struct stat info = {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        text.resize(1024);
        const ssize_t got = ::read(fd, text.data(), text.size());
        text.resize(got > 0 ? got : 0);
    }
    ::close(fd);
    return text;
}

} // namespace

RomState readRomState(const QString& dataFolder) {
    const QByteArray text = readSmallFile(dataFolder + QStringLiteral("/mt32.state"));
    if (!text.endsWith('\n') || text.count('\n') != 1)
        return {};
    const QString line = QString::fromUtf8(text.chopped(1));
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    const QString kind = tab < 0 ? line : line.left(tab);
    const QString detail = tab < 0 ? QString() : line.mid(tab + 1);
    if (detail.isEmpty())
        return {};
    if (kind == QLatin1String("fehlen"))
        return {RomState::Kind::Missing, detail};
    if (kind == QLatin1String("vorhanden"))
        return {RomState::Kind::Complete, detail};
    if (kind == QStringLiteral("unvollständig"))
        return {RomState::Kind::Incomplete, detail};
    return {};
}

RomCheck::RomCheck(QObject* receiver, QString dataFolder,
                   std::function<void(const RomState&)> shown)
    : receiver_(receiver), dataFolder_(std::move(dataFolder)), shown_(std::move(shown)) {}

RomCheck::~RomCheck() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void RomCheck::request(const QString& scriptPath) {
    {
        std::lock_guard lock(mutex_);
        scriptPath_ = scriptPath;
        pending_ = true;
        if (!thread_.joinable())
            thread_ = std::thread([this] { run(); });
    }
    wake_.notify_all();
}

// A check waits after the one before until the checks have had a twentieth of the time: a
// storm of changes costs a bounded share of a core, however long one check takes, with room
// for the window's own share of the work.
constexpr int restPerCheck = 19;

// The processor time of the ended programs this process started, and theirs.
std::chrono::steady_clock::duration childrensProcessorTime() {
    rusage used = {};
    getrusage(RUSAGE_CHILDREN, &used);
    const auto time = [](const timeval& t) {
        return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec);
    };
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(time(used.ru_utime) +
                                                                           time(used.ru_stime));
}
constexpr int quitLookMs = 50;
constexpr int graceMs = 200;

void RomCheck::run() {
    using Clock = std::chrono::steady_clock;
    std::unique_lock lock(mutex_);
    Clock::time_point rested = Clock::now();
    for (;;) {
        wake_.wait(lock, [this] { return pending_ || quit_; });
        if (wake_.wait_until(lock, rested, [this] { return quit_; }))
            return;
        pending_ = false;
        const QString script = scriptPath_;
        lock.unlock();
        const Clock::time_point began = Clock::now();
        const Clock::duration processorBefore = childrensProcessorTime();
        // The quit does not wait for a check held up by the disk: it is ended.
        emulator_control::ScriptRun check;
        check.start(script, {emulator_control::word::mt32Pruefen});
        while (!check.wait(quitLookMs)) {
            if (const std::lock_guard quitting(mutex_); quit_) {
                check.end(graceMs);
                return;
            }
        }
        const Clock::time_point ended = Clock::now();
        // A check's tools may run side by side: what it cost is the more of its time and the
        // processor time of what it ran (and of any other run that ended meanwhile).
        rested = ended +
                 restPerCheck * std::max(ended - began, childrensProcessorTime() - processorBefore);
        const RomState state = readRomState(dataFolder_);
        lock.lock();
        // Posted under the lock: the destructor waits for it, and a receiver destroyed
        // later takes the queued call with it.
        if (!quit_)
            QMetaObject::invokeMethod(
                receiver_, [shown = shown_, state] { shown(state); }, Qt::QueuedConnection);
    }
}

} // namespace main_window
