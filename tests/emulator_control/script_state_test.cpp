// The launcher reads the control script's files by the script's own rules: each case is put
// in the data folder, read by the script's own function in real bash and by the launcher, and
// the two must agree.
#include "emulator_control/script_state.h"
#include "platform/system_info.h"
#include "tests/support/files.h"
#include "tests/support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <limits>

#include <sys/stat.h>

namespace {

struct FileCase {
    const char* name;
    // What stands at the file's place: its bytes, or a FIFO, a folder, a link to the bytes.
    enum Kind { Text, Fifo, Folder, Link } kind;
    QByteArray text;
};

void place(const QString& path, const FileCase& c) {
    QDir(path).removeRecursively();
    QFile::remove(path);
    QFile::remove(path + ".target");
    switch (c.kind) {
    case FileCase::Text:
        test_support::writeFile(path, c.text);
        break;
    case FileCase::Fifo:
        ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        break;
    case FileCase::Folder:
        ASSERT_TRUE(QDir().mkpath(path));
        break;
    case FileCase::Link:
        test_support::writeFile(path + ".target", c.text);
        ASSERT_TRUE(QFile::link(path + ".target", path));
        break;
    }
}

// `call` run in bash with the script's own functions, the data folder's files named as the
// script names them; what it prints.
QByteArray scriptSays(const QString& call) {
    const QString lib = test_support::sourceDir() + "/resources/script/lib";
    QProcess bash;
    bash.start("/bin/bash",
               {"-c",
                "for part in files emulator emulator_note; do . \"$1/$part.sh\" || exit 9; done; "
                "pid_file=$2/dosbox-x.pid emulator_note=$2/emulator; " +
                    call,
                "bash", lib, platform::applicationDataFolder()});
    bash.closeWriteChannel();
    EXPECT_TRUE(bash.waitForFinished(60000));
    EXPECT_EQ(bash.exitCode(), 0) << bash.readAllStandardError().toStdString();
    return bash.readAllStandardOutput();
}

const QByteArray nul("\0", 1);

TEST(ScriptState, PidFileReadAsTheScriptsRecordedPid) {
    const FileCase cases[] = {
        {"Number", FileCase::Text, "4321\n"},
        {"WithoutLineEnd", FileCase::Text, "4321"},
        {"LeadingZero", FileCase::Text, "04321\n"},
        {"Zero", FileCase::Text, "0\n"},
        {"One", FileCase::Text, "1\n"},
        {"TrailingLetter", FileCase::Text, "123x\n"},
        {"LeadingBlank", FileCase::Text, " 123\n"},
        {"TrailingBlank", FileCase::Text, "123 \n"},
        {"CarriageReturn", FileCase::Text, "123\r\n"},
        {"Minus", FileCase::Text, "-123\n"},
        {"TenDigits", FileCase::Text, "1234567890\n"},
        {"ElevenDigits", FileCase::Text, "12345678901\n"},
        {"SixteenDigits", FileCase::Text, "1234567890123456\n"},
        {"MoreLinesAfter", FileCase::Text, "4321\nsomething else\n"},
        {"EmptyFirstLine", FileCase::Text, "\n4321\n"},
        {"NulInside", FileCase::Text, "43" + nul + "21\n"},
        {"NulsBefore", FileCase::Text, nul.repeated(20) + "4321\n"},
        {"Empty", FileCase::Text, ""},
        {"Fifo", FileCase::Fifo, {}},
        {"Folder", FileCase::Folder, {}},
        {"Link", FileCase::Link, "4321\n"},
    };
    const QString data = platform::applicationDataFolder();
    QDir().mkpath(data);
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        place(data + "/dosbox-x.pid", c);
        const qint64 script =
            scriptSays("if recorded_pid; then printf %s \"$recorded\"; else printf 0; fi")
                .toLongLong();
        // A number no process can have is none.
        const qint64 expected = script <= std::numeric_limits<pid_t>::max() ? script : 0;
        EXPECT_EQ(emulator_control::readRecordedPid(data), expected);
    }
    QFile::remove(data + "/dosbox-x.pid");
}

QByteArray wordOf(emulator_control::FoundEmulator found) {
    using emulator_control::FoundEmulator;
    switch (found) {
    case FoundEmulator::DosboxX:
        return "dosbox-x";
    case FoundEmulator::ClassicDosbox:
        return "dosbox";
    case FoundEmulator::None:
        return "none";
    case FoundEmulator::Unknown:
        break;
    }
    return {};
}

TEST(ScriptState, EmulatorNoteReadAsTheScriptReadsIt) {
    // A link is left out: the launcher takes a link to a note, which the script's next
    // "initial" replaces with a note of its own.
    const FileCase cases[] = {
        {"DosboxX", FileCase::Text, "dosbox-x\n"},
        {"Classic", FileCase::Text, "dosbox\n"},
        {"NoEmulator", FileCase::Text, "none\n"},
        {"UnknownWord", FileCase::Text, "dosbox-y\n"},
        {"WithoutLineEnd", FileCase::Text, "dosbox"},
        {"MoreLinesAfter", FileCase::Text, "dosbox\nnone\n"},
        {"EmptyLineAfter", FileCase::Text, "dosbox\n\n"},
        {"CarriageReturn", FileCase::Text, "dosbox\r\n"},
        {"Capitals", FileCase::Text, "DOSBOX\n"},
        {"LeadingBlank", FileCase::Text, " dosbox\n"},
        {"NulInside", FileCase::Text, "dos" + nul + "box\n"},
        {"NulAfter", FileCase::Text, "dosbox\n" + nul},
        {"Empty", FileCase::Text, ""},
        {"Fifo", FileCase::Fifo, {}},
        {"Folder", FileCase::Folder, {}},
    };
    const QString data = platform::applicationDataFolder();
    QDir().mkpath(data);
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        place(data + "/emulator", c);
        QByteArray script = scriptSays("noted_emulator; printf %s \"$noted\"");
        if (script != "dosbox-x" && script != "dosbox" && script != "none")
            script.clear();
        EXPECT_EQ(wordOf(emulator_control::ScriptState(data).readEmulatorNote()), script);
    }
    QFile::remove(data + "/emulator");
}

} // namespace
