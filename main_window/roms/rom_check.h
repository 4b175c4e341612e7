#pragma once

#include <QObject>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace main_window {

// What the control script recognised in the ROM folder, as its word "mt32_pruefen" leaves it
// in the data folder's mt32.state; the script holds the one table and the one set of rules.
struct RomState {
    enum class Kind { Complete, Incomplete, Missing, Unknown };
    Kind kind = Kind::Unknown;
    // The model and control ROM version ("CM-32L 1.02") of a complete pair, or the reason
    // the script gives for no pair.
    QString detail;
};

// Unknown when there is no state, or it is not a plain file holding one of the three lines.
RomState readRomState(const QString& dataFolder);

// Runs the script's check off the GUI thread and hands each result to `shown` on the
// receiver's thread. Requests while a check runs make one more check after it, so the result
// shown is never older than the last request; that one waits until the checks have had a
// twentieth of the time since the first. Destroying it ends a check still running (one held up
// by the disk too) and joins the thread; no result reaches a receiver that is gone (the
// receiver must outlive it).
class RomCheck {
public:
    RomCheck(QObject* receiver, QString dataFolder, std::function<void(const RomState&)> shown);
    ~RomCheck();
    RomCheck(const RomCheck&) = delete;
    RomCheck& operator=(const RomCheck&) = delete;

    void request(const QString& scriptPath);

private:
    void run();

    QObject* receiver_;
    const QString dataFolder_;
    std::function<void(const RomState&)> shown_;
    std::mutex mutex_;
    std::condition_variable wake_;
    QString scriptPath_;
    bool pending_ = false;
    bool quit_ = false;
    std::thread thread_;
};

} // namespace main_window
