// Habits of a desktop program: the window opens where it was left, whole, and --help and --version
// answer like any command, without a display.

#include "app_shell/main_frame.h"
#include "app_shell/single_instance/instance_channel.h"
#include "app_shell/startup/window_position.h"
#include "emulator_control/settings/settings_store.h"
#include "platform/bundle.h"
#include "tests/main_window/window_fixture.h"
#include "tests/support/temp_home.h"

#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>

#include <gtest/gtest.h>

using emulator_control::SettingsStore;

namespace {

// What restoring may do to the frame: leave it alone because nothing usable is stored, move it to
// the stored point, or centre it because the stored point is readable but would not show the whole
// window.
enum class Placed { Stays, AsStored, Centred };

struct PositionCase {
    // Doubles as the test's name suffix, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    const char* name;
    // The stored text, made from the main screen's free area and the window's size; an empty
    // function: nothing stored.
    std::function<QString(const QRect& screen, const QSize& window)> stored;
    Placed placed;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PositionCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const PositionCase& c, std::ostream* os) {
    *os << c.name;
}

// Writes a point in the form of the setting, so (64, 48) becomes "64,48". It serves both to make
// the stored text and to compare the frame's place with it.
QString at(const QPoint& point) {
    return QStringLiteral("%1,%2").arg(point.x()).arg(point.y());
}

class WindowPosition : public testing::TestWithParam<PositionCase> {};

// At any scale (QT_SCALE_FACTOR), the window opens where it was left when a screen shows all
// of it, else in the middle of the main screen.
TEST_P(WindowPosition, OpensWhereItWasLeftWhenAScreenShowsAllOfIt) {
    window_test::RecordingResources resources;
    SettingsStore& store = SettingsStore::standard();
    MainFrame frame;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The frame is not shown in this test, so the size it would open with is worked out from its
    // hint and minimum rather than read from its geometry.
    const QSize size = frame.sizeHint().expandedTo(frame.minimumSize());
    QString stored;
    // A copy, because an AsStored case can turn into Centred below when the screen is too small
    // for the window.
    Placed expected = GetParam().placed;
    // An empty std::function tests false here; calling it would throw.
    if (GetParam().stored) {
        stored = GetParam().stored(screen, size);
        store.setObject(stored, "Fensterposition");
        // At a large scale on a small screen, no place shows the whole window.
        const QStringList xy = stored.split(',');
        // The test for AsStored has to come first: it keeps xy[1] from being read for a text
        // without a comma, such as the one of the case "Empty", which splits into a single part.
        if (expected == Placed::AsStored &&
            !screen.contains(QRect(QPoint(xy[0].toInt(), xy[1].toInt()), size)))
            expected = Placed::Centred;
    }
    // Taken just before restoring, so that Stays means "not moved by the restore", wherever the
    // frame happened to be.
    const QPoint before = frame.pos();
    restoreWindowPosition(frame);
    switch (expected) {
    case Placed::Stays:
        EXPECT_EQ(frame.pos(), before);
        break;
    case Placed::AsStored:
        EXPECT_EQ(at(frame.pos()), stored);
        break;
    case Placed::Centred: {
        // Integer centres can be one pixel apart for a window that is centred as well as it can
        // be. On a screen 1920 wide from 0 the centre is 959; a window 801 wide has its centre at
        // 959 when placed at 559 and at 960 when placed at 560.
        const QPoint centre = QRect(frame.pos(), size).center();
        EXPECT_LE(std::abs(centre.x() - screen.center().x()), 1);
        EXPECT_LE(std::abs(centre.y() - screen.center().y()), 1);
        break;
    }
    }

    // Runs after every kind of case, so keeping the place must also replace a stored text that
    // could not be read.
    frame.move(64, 48);
    keepWindowPosition(frame);
    EXPECT_EQ(store.stringForKey("Fensterposition"), "64,48");
}

// For stored texts that depend on neither the screen nor the window.
QString fixed(const char* text) {
    return QString::fromUtf8(text);
}

// Readable points that would not show the whole window are centred; texts that are not two whole
// numbers in range leave the frame alone. "120,-900" belongs to the first kind, as a negative
// coordinate is valid, while 120000000000 in "Huge" does not fit a 32-bit int and belongs to the
// second.
INSTANTIATE_TEST_SUITE_P(
    Stored, WindowPosition,
    testing::Values(
        PositionCase{
            "OnScreen",
            [](const QRect& screen, const QSize&) { return at(screen.topLeft() + QPoint(20, 20)); },
            Placed::AsStored},
        PositionCase{"InTheCorner",
                     [](const QRect& screen, const QSize& window) {
                         // QRect's bottomRight() is the last pixel inside, hence the added (1, 1).
                         // On a screen 1920 wide from 0, a window 800 wide goes to 1919 - 800 + 1
                         // = 1120 and covers 1120 to 1919, touching the edge without crossing it.
                         return at(screen.bottomRight() - QPoint(window.width(), window.height()) +
                                   QPoint(1, 1));
                     },
                     Placed::AsStored},
        // The corner on the screen, the right half with the start button off it.
        PositionCase{"RightHalfOff",
                     [](const QRect& screen, const QSize& window) {
                         return at(QPoint(screen.right() - window.width() / 2, screen.top() + 20));
                     },
                     Placed::Centred},
        PositionCase{"BottomOff",
                     [](const QRect& screen, const QSize& window) {
                         // With the screen's last row at 1079 and a window 600 high, the top is at
                         // 879 and the window would reach row 1478, so about a third of it shows.
                         return at(
                             QPoint(screen.left() + 20, screen.bottom() - window.height() / 3));
                     },
                     Placed::Centred},
        PositionCase{"Nothing", {}, Placed::Stays},
        PositionCase{"OffEveryScreen", [](auto, auto) { return fixed("30000,20000"); },
                     Placed::Centred},
        PositionCase{"AboveTheScreen", [](auto, auto) { return fixed("120,-900"); },
                     Placed::Centred},
        PositionCase{"ThreeNumbers", [](auto, auto) { return fixed("120,80,4"); }, Placed::Stays},
        PositionCase{"Words", [](auto, auto) { return fixed("links,oben"); }, Placed::Stays},
        PositionCase{"Huge", [](auto, auto) { return fixed("120000000000,80"); }, Placed::Stays},
        PositionCase{"Empty", [](auto, auto) { return fixed(""); }, Placed::Stays}),
    [](const testing::TestParamInfo<PositionCase>& info) { return info.param.name; });

struct AnswerCase {
    const char* name;
    QStringList arguments;
    const char* language;
    // A help case gives only the beginning of the answer, a version case the whole of it. The
    // first eight bytes are also what must not turn up on standard error.
    QByteArray startsWith;
};

class CommandLine : public testing::TestWithParam<AnswerCase> {};

TEST_P(CommandLine, AnswersOnStandardOutputAndEndsWithoutADisplay) {
    QProcess launcher;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A window would fail without these: the answer needs none.
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("LANG", GetParam().language);
    // These three take precedence over LANG and would override the case's language if the test's
    // own environment set them.
    env.remove("LC_ALL");
    env.remove("LC_MESSAGES");
    env.remove("LANGUAGE");
    launcher.setProcessEnvironment(env);
    launcher.start(test_support::buildDir() + "/bin/derlastor", GetParam().arguments);
    // Also false when the program could not be started, so no separate wait for the start is
    // needed.
    ASSERT_TRUE(launcher.waitForFinished(60000));
    EXPECT_EQ(launcher.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(launcher.exitCode(), 0);
    const QByteArray out = launcher.readAllStandardOutput();
    EXPECT_TRUE(out.startsWith(GetParam().startsWith)) << out.toStdString();
    EXPECT_TRUE(out.endsWith('\n'));
    // Standard error may carry Qt's word on a locale it lacks, never the answer.
    EXPECT_FALSE(launcher.readAllStandardError().contains(GetParam().startsWith.left(8)));
}

// Initialised with the other namespace-scope objects, normally before main runs, so Bundle::main()
// has to answer without an application object.
const QByteArray version =
    "derlastor " + platform::Bundle::main().shortVersionString().toUtf8() + "\n";

// French expects the German text: German is the fallback for a language that has no text of its
// own. The version line is the same in either language.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLine,
    testing::Values(
        AnswerCase{"HelpGerman", {"--help"}, "de_DE.UTF-8", "Aufruf: derlastor [OPTION]\n"},
        AnswerCase{"ShortHelp", {"-h"}, "de_DE.UTF-8", "Aufruf: derlastor [OPTION]\n"},
        AnswerCase{"HelpEnglish", {"--help"}, "en_US.UTF-8", "Usage: derlastor [OPTION]\n"},
        AnswerCase{"HelpFrench", {"--help"}, "fr_FR.UTF-8", "Aufruf: derlastor"},
        AnswerCase{"Version", {"--version"}, "de_DE.UTF-8", version},
        AnswerCase{"VersionEnglish", {"--version"}, "en_GB.UTF-8", version}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

// The parameterised tests are registered as Options/CommandLine, so this plain test can share the
// name without clashing with their fixture.
TEST(CommandLine, AFullOutputIsAFailure) {
    QProcess launcher;
    // Writes to /dev/full fail with "no space left on device". As output to a file is usually
    // buffered, the failure may only show when it is flushed, and the exit code has to reflect it
    // even then.
    launcher.setStandardOutputFile("/dev/full");
    launcher.start(test_support::buildDir() + "/bin/derlastor", {"--version"});
    ASSERT_TRUE(launcher.waitForFinished(60000));
    EXPECT_NE(launcher.exitCode(), 0);
}

struct NoDisplayCase {
    const char* name;
    const char* language;
    const char* platform; // nullptr: Qt's choice
    // All that standard error may hold, compared exactly and with its newline, apart from Qt's
    // locale warning.
    QByteArray line;
    // Set to a display that does not answer; nullptr: none set.
    const char* display = nullptr;
    const char* waylandDisplay = nullptr;
};

void PrintTo(const NoDisplayCase& c, std::ostream* os) {
    *os << c.name;
}

class NoDisplay : public testing::TestWithParam<NoDisplayCase> {};

// Without a display, one plain line on standard error and a failure status, not Qt's abort.
TEST_P(NoDisplay, SaysSoInOneLineAndFails) {
    QProcess launcher;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Cleared first, so that the session the tests run in cannot supply a display; then only what
    // the case names is set. A nullptr leaves the variable unset, which is not the same as setting
    // it empty.
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    if (GetParam().platform)
        env.insert("QT_QPA_PLATFORM", GetParam().platform);
    if (GetParam().display)
        env.insert("DISPLAY", GetParam().display);
    if (GetParam().waylandDisplay)
        env.insert("WAYLAND_DISPLAY", GetParam().waylandDisplay);
    env.insert("LANG", GetParam().language);
    env.remove("LC_ALL");
    env.remove("LC_MESSAGES");
    env.remove("LANGUAGE");
    launcher.setProcessEnvironment(env);
    launcher.start(test_support::buildDir() + "/bin/derlastor");
    ASSERT_TRUE(launcher.waitForFinished(60000));
    // Qt's own abort would end the process by a signal and show up here as CrashExit.
    EXPECT_EQ(launcher.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(launcher.exitCode(), 1);
    // Where the language asked for is not set up, Qt warns of the C locale first, in lines of
    // its own; what follows is the launcher's.
    QByteArray said = launcher.readAllStandardError();
    // Cuts only when the output begins with Qt's warning and the launcher's line comes after it.
    // Any other text in front stays and fails the comparison below.
    if (const qsizetype at = said.indexOf("derlastor: ");
        said.startsWith("Detected locale") && at > 0)
        said = said.mid(at);
    EXPECT_EQ(said, GetParam().line);
    EXPECT_EQ(launcher.readAllStandardOutput(), "");
}

// Shared by three cases: with neither variable set, the line is the same whether the platform is
// left to Qt, xcb or wayland.
const QByteArray noDisplayGerman = "derlastor: Kein Bildschirm: Weder DISPLAY noch WAYLAND_DISPLAY "
                                   "ist gesetzt. Starten Sie Der Lastor in einer grafischen "
                                   "Sitzung.\n";

// When a display is named but does not answer, the line gives the variable and its value instead.
// The fields are filled by position, so the Wayland case passes nullptr for the X display to reach
// the last one.
INSTANTIATE_TEST_SUITE_P(
    Platforms, NoDisplay,
    testing::Values(NoDisplayCase{"German", "de_DE.UTF-8", nullptr, noDisplayGerman},
                    NoDisplayCase{"X11", "de_DE.UTF-8", "xcb", noDisplayGerman},
                    NoDisplayCase{"Wayland", "de_DE.UTF-8", "wayland", noDisplayGerman},
                    NoDisplayCase{"English", "en_GB.UTF-8", nullptr,
                                  "derlastor: no display: neither DISPLAY nor WAYLAND_DISPLAY "
                                  "is set. Start Der Lastor in a graphical session.\n"},
                    // Named, but nobody answers there.
                    NoDisplayCase{"X11Unreachable", "de_DE.UTF-8", nullptr,
                                  "derlastor: Kein Bildschirm: DISPLAY=:197 ist nicht erreichbar. "
                                  "Starten Sie Der Lastor in einer grafischen Sitzung.\n",
                                  ":197"},
                    NoDisplayCase{"WaylandUnreachable", "en_GB.UTF-8", "wayland",
                                  "derlastor: no display: WAYLAND_DISPLAY=derlastor-nobody "
                                  "cannot be reached. Start Der Lastor in a graphical session.\n",
                                  nullptr, "derlastor-nobody"}),
    [](const testing::TestParamInfo<NoDisplayCase>& info) { return info.param.name; });

// The token a later start hands over goes into the environment and to the compositor.
TEST(ActivationToken, OnlyPrintableTokensOfSensibleLengthAreTaken) {
    // The length passed for the text with the NUL matters: without it the array would end at
    // "nul", which is a valid token. A space is refused although printable, bytes outside ASCII
    // are refused too, and the last two entries mark the limit of 256 bytes from both sides.
    const std::pair<QByteArray, bool> cases[] = {
        {"ef0583fa4dd1588cca75f18ab48a7094", true},
        {"gnome-shell/derlastor/1234-5-host_TIME987", true},
        {"", false},
        {"two words", false},
        {"line\nbreak", false},
        {QByteArray("nul\0byte", 8), false},
        {"\x1b[31mred", false},
        {"\xc3\xa4", false},
        {QByteArray(256, 'a'), true},
        {QByteArray(257, 'a'), false},
    };
    for (const auto& [token, taken] : cases)
        EXPECT_EQ(InstanceChannel::isActivationToken(token), taken) << token.toStdString();
}

} // namespace
