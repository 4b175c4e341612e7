// The subtitle names the emulator that "initial" noted in the data folder, so the window never
// promises DOSBox-X when only the classic fallback or nothing at all will start.
#include "main_window/view_controller.h"
#include "platform/system_info.h"
#include "tests/main_window/window_fixture.h"
#include "tests/support/files.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <sys/stat.h>

using window_test::RecordingResources;

namespace {

struct NoteCase {
    const char* name;
    // What stands at the note's place: its text, or a folder, a FIFO, a link to a note.
    enum Kind { Text, Folder, Fifo, Link } kind;
    QByteArray text;
    const char* subtitleHas;
};

void PrintTo(const NoteCase& c, std::ostream* os) {
    *os << c.name;
}

class FoundEmulatorSubtitle : public testing::TestWithParam<NoteCase> {};

TEST_P(FoundEmulatorSubtitle, NamesTheEmulatorTheGameStartsIn) {
    RecordingResources resources;
    const QString data = platform::applicationDataFolder();
    const QString note = data + "/emulator";
    // The test program keeps one data folder for all its cases.
    QDir(note).removeRecursively();
    QFile::remove(note);
    QDir().mkpath(data);
    switch (GetParam().kind) {
    case NoteCase::Text:
        test_support::writeFile(note, GetParam().text);
        break;
    case NoteCase::Folder:
        ASSERT_TRUE(QDir().mkpath(note));
        break;
    case NoteCase::Fifo:
        ASSERT_EQ(mkfifo(QFile::encodeName(note).constData(), 0600), 0);
        break;
    case NoteCase::Link:
        QFile::remove(data + "/elsewhere");
        test_support::writeFile(data + "/elsewhere", GetParam().text);
        ASSERT_TRUE(QFile::link(data + "/elsewhere", note));
        break;
    }

    ViewController controller;
    window_test::startUp(controller);
    const auto* subtitle = controller.findChild<QLabel*>("subtitle");
    ASSERT_NE(subtitle, nullptr);
    EXPECT_TRUE(subtitle->text().contains(QString::fromUtf8(GetParam().subtitleHas)))
        << subtitle->text().toStdString();
}

const char* const dosboxX = "Das Spiel startet in DOSBox-X";
const char* const classic =
    "im klassischen DOSBox, ohne Shader.\nDie MT-32-Musik geht an das MIDI-Gerät des Systems."
    "\nDOSBox-X gibt es ab Debian 13 als Paket dosbox-x, sonst als Flatpak von Flathub.";
const char* const none = "Bitte installieren Sie DOSBox-X";

INSTANTIATE_TEST_SUITE_P(
    Notes, FoundEmulatorSubtitle,
    testing::Values(NoteCase{"DosboxX", NoteCase::Text, "dosbox-x\n", dosboxX},
                    NoteCase{"Classic", NoteCase::Text, "dosbox\n", classic},
                    NoteCase{"NoEmulator", NoteCase::Text, "none\n", none},
                    NoteCase{"NoNote", NoteCase::Text, {}, dosboxX},
                    NoteCase{"UnknownWord", NoteCase::Text, "dosbox-y\n", dosboxX},
                    NoteCase{"WordWithoutLineEnd", NoteCase::Text, "dosbox", dosboxX},
                    NoteCase{"WordWithMore", NoteCase::Text, "dosbox\nnone\n", dosboxX},
                    NoteCase{"Folder", NoteCase::Folder, {}, dosboxX},
                    NoteCase{"Fifo", NoteCase::Fifo, {}, dosboxX},
                    NoteCase{"LinkToANote", NoteCase::Link, "dosbox\n", classic}),
    [](const testing::TestParamInfo<NoteCase>& info) { return std::string(info.param.name); });

// A FIFO in place of any file of the script's holds up neither the window nor a start that
// looks at them all: the window goes on with its events meanwhile.
TEST(ScriptFiles, AFifoInTheirPlaceHoldsNothingUp) {
    RecordingResources resources;
    window_test::AlertAnswerer answerer(&resources);
    const QString data = platform::applicationDataFolder();
    QDir().mkpath(data);
    const QStringList files{data + "/emulator", data + "/mt32.state", data + "/dosbox-x.pid"};
    for (const QString& file : files) {
        QDir(file).removeRecursively();
        QFile::remove(file);
        ASSERT_EQ(mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    }
    // MT-32 music: the start looks at the ROM state as well as at the note.
    window_test::store("ShouldShowAlert", false);
    window_test::store("Variante", "0");
    window_test::store("Soundausgabe", "3");

    ViewController controller;
    window_test::startUp(controller);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(10);
    controller.button_starten->click();
    EXPECT_TRUE(window_test::waitUntil([&] { return resources.words().contains("starten"); }));
    EXPECT_TRUE(window_test::waitUntil([&] { return ticks > 0; }));
    EXPECT_TRUE(window_test::waitUntil([&] { return !controller.button_starten->isHidden(); }));
    EXPECT_TRUE(answerer.seen.empty());
    for (const QString& file : files)
        QFile::remove(file);
}

} // namespace
