// Habits of a desktop program: the window opens where it was left, and --help and --version
// answer like any command, without a display.

#include "app_shell/main_frame.h"
#include "app_shell/single_instance/instance_channel.h"
#include "app_shell/startup/window_position.h"
#include "emulator_control/settings/settings_store.h"
#include "platform/bundle.h"
#include "tests/main_window/window_fixture.h"
#include "tests/support/temp_home.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

using emulator_control::SettingsStore;

namespace {

struct PositionCase {
    const char* name;
    const char* stored; // nullptr: nothing stored
    bool moves;
};

void PrintTo(const PositionCase& c, std::ostream* os) {
    *os << c.name;
}

class WindowPosition : public testing::TestWithParam<PositionCase> {};

TEST_P(WindowPosition, OpensWhereItWasLeftWhenAScreenShowsIt) {
    window_test::RecordingResources resources;
    SettingsStore& store = SettingsStore::standard();
    if (GetParam().stored)
        store.setObject(QString::fromUtf8(GetParam().stored), "Fensterposition");
    MainFrame frame;
    const QPoint before = frame.pos();
    restoreWindowPosition(frame);
    if (GetParam().moves)
        EXPECT_EQ(frame.pos(), QPoint(120, 80));
    else
        EXPECT_EQ(frame.pos(), before);

    frame.move(64, 48);
    keepWindowPosition(frame);
    EXPECT_EQ(store.stringForKey("Fensterposition"), "64,48");
}

INSTANTIATE_TEST_SUITE_P(Stored, WindowPosition,
                         testing::Values(PositionCase{"OnScreen", "120,80", true},
                                         PositionCase{"Nothing", nullptr, false},
                                         PositionCase{"OffEveryScreen", "30000,20000", false},
                                         PositionCase{"AboveTheScreen", "120,-900", false},
                                         PositionCase{"ThreeNumbers", "120,80,4", false},
                                         PositionCase{"Words", "links,oben", false},
                                         PositionCase{"Huge", "120000000000,80", false},
                                         PositionCase{"Empty", "", false}),
                         [](const testing::TestParamInfo<PositionCase>& info) {
                             return info.param.name;
                         });

struct AnswerCase {
    const char* name;
    QStringList arguments;
    const char* language;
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
    env.remove("LC_ALL");
    env.remove("LC_MESSAGES");
    env.remove("LANGUAGE");
    launcher.setProcessEnvironment(env);
    launcher.start(test_support::buildDir() + "/bin/derlastor", GetParam().arguments);
    ASSERT_TRUE(launcher.waitForFinished(60000));
    EXPECT_EQ(launcher.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(launcher.exitCode(), 0);
    const QByteArray out = launcher.readAllStandardOutput();
    EXPECT_TRUE(out.startsWith(GetParam().startsWith)) << out.toStdString();
    EXPECT_TRUE(out.endsWith('\n'));
    // Standard error may carry Qt's word on a locale it lacks, never the answer.
    EXPECT_FALSE(launcher.readAllStandardError().contains(GetParam().startsWith.left(8)));
}

const QByteArray version =
    "derlastor " + platform::Bundle::main().shortVersionString().toUtf8() + "\n";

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

TEST(CommandLine, AFullOutputIsAFailure) {
    QProcess launcher;
    launcher.setStandardOutputFile("/dev/full");
    launcher.start(test_support::buildDir() + "/bin/derlastor", {"--version"});
    ASSERT_TRUE(launcher.waitForFinished(60000));
    EXPECT_NE(launcher.exitCode(), 0);
}

// The token a later start hands over goes into the environment and to the compositor.
TEST(ActivationToken, OnlyPrintableTokensOfSensibleLengthAreTaken) {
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
