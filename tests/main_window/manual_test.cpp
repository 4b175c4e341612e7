#include "emulator_control/settings/settings_store.h"
#include "main_window/view_controller.h"
#include "tests/main_window/window_fixture.h"
#include "tests/support/files.h"

#include <QFile>
#include <QSettings>
#include <QTimer>
#include <QUrl>

#include <optional>

#include <signal.h>
#include <sys/wait.h>

using window_test::AlertAnswerer;
using window_test::OpenRecorder;
using window_test::RecordingResources;
using window_test::StandInOpener;
using window_test::waitUntil;

namespace {

struct ManualCase {
    const char* name;
    std::optional<QVariant> variante; // nothing: the key is missing
    const char* opens;                // file under lastor/, or nullptr
    // The whole standard output of the call, so an empty string demands that nothing is printed.
    const char* printed;
};

const char invalid[] = "Ungültige Variante oder Variante nicht gesetzt\n";

// GoogleTest finds this by the argument's namespace, so it has to stay beside ManualCase; without
// it a failure would show the struct as raw bytes.
void PrintTo(const ManualCase& c, std::ostream* os) {
    *os << c.name;
}

class Manual : public testing::TestWithParam<ManualCase> {};

TEST_P(Manual, OpensTheEditionsManualOrPrintsWhy) {
    RecordingResources resources;
    // Both manuals are in place, so a wrong choice shows as a wrong URL and not as a missing file.
    resources.addManual("Der Lastor Handbuch.pdf");
    resources.addManual("Der Lastor Zenit Handbuch.txt");
    AlertAnswerer answerer;
    OpenRecorder recorder;
    ViewController controller;
    // Set after start-up, which would write the default of a missing key.
    window_test::startUp(controller);
    // This asks whether there is a value, not what it is: the "Empty" case holds an empty string
    // and is stored, while "Missing" holds nothing and has the key removed.
    if (GetParam().variante)
        window_test::store("Variante", *GetParam().variante);
    else
        QSettings(emulator_control::SettingsStore::standard().fileName(), QSettings::IniFormat)
            .remove("Variante");

    // Capturing begins after start-up and ends right after the call, so the comparison covers what
    // handbuch_ itself prints before it returns.
    testing::internal::CaptureStdout();
    controller.handbuch_(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), GetParam().printed);
    if (GetParam().opens) {
        EXPECT_TRUE(waitUntil([&] { return !recorder.opened().isEmpty(); }));
        // The whole list is compared, so a second file opened by then fails the test as well.
        EXPECT_EQ(recorder.opened(), QList<QUrl>{QUrl::fromLocalFile(resources.root() + "/lastor/" +
                                                                     GetParam().opens)});
    } else
        EXPECT_TRUE(recorder.opened().isEmpty());
}

// "0" and "1" share the PDF and "2" has the text file, whether stored as a string or as a number.
// "3", an empty value and a missing key all end in the same printed line.
INSTANTIATE_TEST_SUITE_P(
    Editions, Manual,
    testing::Values(ManualCase{"Zero", "0", "Der Lastor Handbuch.pdf", ""},
                    ManualCase{"One", "1", "Der Lastor Handbuch.pdf", ""},
                    ManualCase{"Two", "2", "Der Lastor Zenit Handbuch.txt", ""},
                    ManualCase{"TwoAsNumber", 2, "Der Lastor Zenit Handbuch.txt", ""},
                    ManualCase{"Three", "3", nullptr, invalid},
                    ManualCase{"Empty", "", nullptr, invalid},
                    ManualCase{"Missing", std::nullopt, nullptr, invalid}),
    [](const testing::TestParamInfo<ManualCase>& info) { return info.param.name; });

TEST(ManualMissing, PrintsTheNotFoundLine) {
    RecordingResources resources;
    // Only the other edition's manual is where it belongs; it must not be opened as a substitute.
    resources.addManual("Der Lastor Handbuch.pdf");
    // At the top of the resources instead of in lastor/: not found either.
    test_support::writeFile(resources.root() + "/Der Lastor Zenit Handbuch.txt", "x");
    AlertAnswerer answerer;
    OpenRecorder recorder;
    ViewController controller;
    window_test::startUp(controller);
    window_test::store("Variante", "2");

    testing::internal::CaptureStdout();
    controller.handbuch_(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Datei Der Lastor Zenit Handbuch.txt nicht gefunden\n");
    EXPECT_TRUE(recorder.opened().isEmpty());
    // The alert has been seen by the time the call returns, so nothing is awaited here. The
    // assertion stops the test before seen[0] is read from an empty list.
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.seen[0].text,
              "Die Datei „Der Lastor Zenit Handbuch.txt“ fehlt in der Installation.");
}

// The desktop's opener ends, or keeps running with the viewer in the foreground.
struct OpenerCase {
    const char* name;
    const char* body; // sh, after noting its process id in "pid" next to itself
    bool ends;
    bool told; // whether the player hears the file was not opened
};

void PrintTo(const OpenerCase& c, std::ostream* os) {
    *os << c.name;
}

// Signal 0 is not delivered; it only asks whether the process exists. A child that has ended but
// was not waited for still exists, so this turns true only once it has been reaped.
bool gone(pid_t pid) {
    return kill(pid, 0) != 0;
}

class ManualOpener : public testing::TestWithParam<OpenerCase> {};

TEST_P(ManualOpener, TellsWhenNoProgramOpenedTheFileAndNeverBlocks) {
    RecordingResources resources;
    resources.addManual("Der Lastor Handbuch.pdf");
    // The id is written to "pid.new" and then renamed, so a "pid" file that exists is complete and
    // can be read at once.
    const StandInOpener opener(QByteArray("here=$(dirname \"$0\"); echo $$ > \"$here/pid.new\"; "
                                          "mv \"$here/pid.new\" \"$here/pid\"\n") +
                               GetParam().body);
    AlertAnswerer answerer;
    // Held in an optional so that the window can be destroyed in the middle of the test.
    std::optional<ViewController> controller(std::in_place);
    window_test::startUp(*controller);
    window_test::store("Variante", "0");

    controller->handbuch_(nullptr);
    const QString pidFile = opener.folder() + "/pid";
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(pidFile); }));
    const pid_t pid = test_support::readFile(pidFile).trimmed().toInt();
    // Text that is no number would give 0, and kill with 0 addresses the test's own process group.
    ASSERT_GT(pid, 0);
    bool answered = false;
    // The timer fires only if the event loop turns, which shows that the window still answers
    // after the opener was started.
    QTimer::singleShot(0, [&] { answered = true; });
    EXPECT_TRUE(waitUntil([&] { return answered; }));
    if (GetParam().told) {
        ASSERT_TRUE(waitUntil([&] { return answerer.seen.size() == 1u; }));
        EXPECT_EQ(answerer.seen[0].text,
                  "Die Datei „" + resources.root() +
                      "/lastor/Der Lastor Handbuch.pdf“ ließ sich nicht öffnen.");
        EXPECT_TRUE(answerer.seen[0].informativeText.contains("PDF-Betrachter"));
        return;
    }
    if (GetParam().ends) {
        // Gone only once the window has taken note of its end.
        EXPECT_TRUE(waitUntil([&] { return gone(pid); }));
        EXPECT_TRUE(answerer.seen.empty());
        return;
    }
    EXPECT_TRUE(answerer.seen.empty());
    // The window closing leaves the viewer open.
    controller.reset();
    EXPECT_FALSE(gone(pid));
    kill(pid, SIGTERM);
    // If the ended opener is a child of the test, it stays a zombie that gone() still finds until
    // waitpid collects it. WNOHANG keeps each poll from blocking.
    EXPECT_TRUE(waitUntil([&] {
        waitpid(pid, nullptr, WNOHANG);
        return gone(pid);
    }));
    EXPECT_TRUE(answerer.seen.empty());
}

// Exit codes 3 and 4 both bring the alert, 0 does not. With "exec" the sleep takes over the
// shell's process id, so the id noted in "pid" is the one that SIGTERM has to reach.
INSTANTIATE_TEST_SUITE_P(
    Exits, ManualOpener,
    testing::Values(OpenerCase{"NoProgram", "exit 3", true, true},
                    OpenerCase{"ProgramFailed", "exit 4", true, true},
                    OpenerCase{"Opened", "exit 0", true, false},
                    OpenerCase{"KeepsRunning", "exec sleep 600", false, false}),
    [](const testing::TestParamInfo<OpenerCase>& info) { return info.param.name; });

// The Zenit manual is plain text: a PDF viewer would be the wrong advice.
TEST(ManualNotOpened, TheHintFitsTheZenitManualsKind) {
    RecordingResources resources;
    resources.addManual("Der Lastor Zenit Handbuch.txt");
    const StandInOpener opener("exit 3");
    AlertAnswerer answerer;
    ViewController controller;
    window_test::startUp(controller);
    window_test::store("Variante", "2");

    controller.handbuch_(nullptr);
    ASSERT_TRUE(waitUntil([&] { return answerer.seen.size() == 1u; }));
    EXPECT_TRUE(answerer.seen[0].informativeText.contains("Texteditor"));
    EXPECT_FALSE(answerer.seen[0].informativeText.contains("PDF"));
}

// No xdg-open anywhere on PATH.
TEST(ManualNotOpened, WithoutAnOpenerSaysWhichFile) {
    RecordingResources resources;
    resources.addManual("Der Lastor Handbuch.pdf");
    const QByteArray path = qgetenv("PATH");
    // Nothing creates this folder, so no program can be found through PATH.
    qputenv("PATH", QFile::encodeName(resources.root() + "/nowhere"));
    AlertAnswerer answerer;
    ViewController controller;
    window_test::startUp(controller);
    window_test::store("Variante", "0");

    controller.handbuch_(nullptr);
    // Expected and not asserted, so that a timeout still reaches the line that puts PATH back; the
    // assertion after it then guards seen[0].
    EXPECT_TRUE(waitUntil([&] { return answerer.seen.size() == 1u; }));
    qputenv("PATH", path);
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.seen[0].text,
              "Die Datei „" + resources.root() +
                  "/lastor/Der Lastor Handbuch.pdf“ ließ sich nicht öffnen.");
}

} // namespace
