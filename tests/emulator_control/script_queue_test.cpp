#include "emulator_control/script_queue.h"
#include "emulator_control/settings/settings_store.h"
#include "tests/support/files.h"
#include "tests/support/temp_home.h"
#include "tests/support/wait.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using emulator_control::ScriptQueue;
using emulator_control::SettingsStore;
using test_support::homePath;
using test_support::readFile;
using test_support::waitUntil;
using test_support::writeFile;

namespace {

// A script that logs its word and, for the word "haelt", waits on a FIFO until it is let go;
// with TERM ignored when asked to.
class BlockingScript {
public:
    explicit BlockingScript(const QString& name, bool ignoreTerm = false)
        : folder_(homePath() + "/" + name) {
        writeFile(path(), "printf '%s\\n' \"$1\" >> '" + log().toUtf8() + "'\n" +
                              (ignoreTerm ? "trap '' TERM\n" : "") +
                              "[ \"$1\" = haelt ] && read -r _ < '" + fifo().toUtf8() +
                              "'\n"
                              "cp '" +
                              SettingsStore::standard().fileName().toUtf8() + "' '" +
                              folder_.toUtf8() + "/seen.'\"$1\" 2>/dev/null\nexit 0\n");
        mkfifo(QFile::encodeName(fifo()).constData(), 0600);
    }
    QString path() const { return folder_ + "/script.command"; }
    QString log() const { return folder_ + "/words.log"; }
    QString fifo() const { return folder_ + "/fifo"; }
    QByteArray words() const { return readFile(log()); }
    QByteArray settingsSeenBy(const char* word) const {
        return readFile(folder_ + "/seen." + word);
    }
    // Lets a waiting "haelt" go on.
    void release() const {
        const int fd = ::open(QFile::encodeName(fifo()).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            (void)::write(fd, "\n", 1);
            ::close(fd);
        }
    }

private:
    QString folder_;
};

// The asker goes on at once; the jobs run one after the other, in the order asked for, and
// each one's end is told on the receiver's thread.
TEST(ScriptQueue, RunsInOrderOffTheAskingThreadAndTellsOnTheReceiversThread) {
    const BlockingScript script("order");
    QObject receiver;
    QStringList told;
    bool offThread = true;
    {
        ScriptQueue queue(&receiver);
        const auto note = [&](const QString& what) {
            return [&, what] {
                told << what;
                offThread = offThread && QThread::currentThread() == receiver.thread();
            };
        };
        queue.runWord(ScriptQueue::Kind::Settings, script.path(), "haelt", {}, note("haelt"));
        queue.post(
            ScriptQueue::Kind::Settings,
            [&] { writeFile(script.log(), script.words() + "work\n"); }, note("work"));
        queue.runWord(ScriptQueue::Kind::Stop, script.path(), "danach", {"DERLASTOR_TEST=1"},
                      note("danach"));
        queue.then(note("then"));
        // The first word waits on its FIFO, the rest behind it; nobody here waits.
        ASSERT_TRUE(waitUntil([&] { return script.words() == "haelt\n"; }));
        EXPECT_FALSE(queue.idle());
        ASSERT_TRUE(queue.busy());
        EXPECT_EQ(queue.busy()->kind, ScriptQueue::Kind::Settings);
        EXPECT_TRUE(told.isEmpty());

        script.release();
        EXPECT_TRUE(waitUntil([&] { return told.size() == 4; }));
        EXPECT_TRUE(queue.idle());
    }
    EXPECT_EQ(script.words(), "haelt\nwork\ndanach\n");
    EXPECT_EQ(told, (QStringList{"haelt", "work", "danach", "then"}));
    EXPECT_TRUE(offThread);
}

// The quit's bound: a word that shrugs off TERM and hangs is killed, what waits behind it
// never runs, and no end is told once the queue has gone.
TEST(ScriptQueue, EndsAHungWordWithinItsBoundAndDropsTheRest) {
    const BlockingScript script("hung", true);
    QObject receiver;
    bool told = false;
    {
        ScriptQueue queue(&receiver);
        queue.runWord(ScriptQueue::Kind::Settings, script.path(), "haelt", {},
                      [&] { told = true; });
        queue.runWord(ScriptQueue::Kind::Settings, script.path(), "nie", {});
        ASSERT_TRUE(waitUntil([&] { return script.words() == "haelt\n"; }));
        queue.finish(50, 100);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(script.words(), "haelt\n");
    EXPECT_FALSE(told);
}

// Work that no signal ends (a write held by a frozen disk) outlives the queue's quit: the
// worker is left to it, and finishes it on what the queue shared with it, not on freed memory
// (which the sanitizer trees report).
TEST(ScriptQueue, WorkThatOutlivesTheQuitFinishesSafely) {
    QObject receiver;
    std::atomic<bool> release = false;
    auto held = std::make_shared<int>();
    const std::weak_ptr<int> job = held;
    {
        ScriptQueue queue(&receiver);
        std::atomic<bool> begun = false;
        queue.post(ScriptQueue::Kind::Settings, [&begun, &release, held = std::move(held)] {
            begun = true;
            while (!release)
                QThread::msleep(5);
        });
        ASSERT_TRUE(waitUntil([&] { return begun.load(); }));
    }
    release = true;
    // The job goes once the worker has taken the lock after it and left.
    ASSERT_TRUE(waitUntil([&] { return job.expired(); }));
}

// Written through the queue, a value reads back at once, reaches the file only in its turn,
// and a word asked for after it finds it there.
TEST(ScriptQueue, SettingsWritesKeepTheirPlaceBeforeTheWordThatFollows) {
    const BlockingScript script("settings");
    QObject receiver;
    SettingsStore& store = SettingsStore::standard();
    {
        ScriptQueue queue(&receiver);
        store.writeThrough([&queue](std::function<void()> write) {
            queue.post(ScriptQueue::Kind::Settings, std::move(write));
        });
        queue.runWord(ScriptQueue::Kind::Settings, script.path(), "haelt", {});
        store.setObject("3", "Shader");
        queue.runWord(ScriptQueue::Kind::Settings, script.path(), "_shader", {});
        EXPECT_EQ(store.stringForKey("Shader"), "3");
        ASSERT_TRUE(waitUntil([&] { return script.words() == "haelt\n"; }));
        EXPECT_FALSE(readFile(store.fileName()).contains("Shader=3"));

        script.release();
        EXPECT_TRUE(waitUntil([&] { return queue.idle(); }));
        store.writeThrough({});
    }
    EXPECT_TRUE(script.settingsSeenBy("_shader").contains("Shader=3"));
    EXPECT_EQ(QSettings(store.fileName(), QSettings::IniFormat).value("Shader"), "3");
}

} // namespace
