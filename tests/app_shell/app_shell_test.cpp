/*
 * Exercises the shell around the main window: launch and quit, the missing-script alert, script
 * messages, the about window, translations and the window's fixed shape. RecordingResources
 * supplies a control script whose received words can be read back, and AlertAnswerer collects the
 * alerts that come up. The bundle's resource path, the default locale and qApp belong to the whole
 * process, so a test sets up what it relies on before it builds the delegate or window that reads
 * it.
 */
#include "app_shell/about/about.h"
#include "app_shell/app_delegate.h"
#include "app_shell/launched_app.h"
#include "app_shell/main_frame.h"
#include "app_shell/single_instance/instance_channel.h"
#include "app_shell/single_instance/message_request.h"
#include "app_shell/startup/missing_script.h"
#include "app_shell/startup/translations.h"
#include "emulator_control/settings/settings_store.h"
#include "main_window/view_controller.h"
#include "platform/bundle.h"
#include "tests/main_window/window_fixture.h"
#include "tests/support/temp_home.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>

using emulator_control::SettingsStore;
using window_test::AlertAnswerer;
using window_test::RecordingResources;

namespace {

struct MachineCase {
    const char* machine;
    bool arm;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it in failure messages; the
// quotes keep the empty name visible.
void PrintTo(const MachineCase& c, std::ostream* os) {
    *os << '"' << c.machine << '"';
}

class AppleSilicon : public testing::TestWithParam<MachineCase> {};

TEST_P(AppleSilicon, FollowsThePrefixAndSubstringRule) {
    EXPECT_EQ(AppDelegate::isAppleSiliconMachine(GetParam().machine), GetParam().arm);
}

// The rows fit a case-sensitive rule: "arm" at the start or "Apple" anywhere. "VirtualAppleBox"
// therefore counts, while "ARM64" and "apple" fail on case alone.
INSTANTIATE_TEST_SUITE_P(Machines, AppleSilicon,
                         testing::Values(MachineCase{"arm64", true}, MachineCase{"arm64e", true},
                                         MachineCase{"x86_64", false},
                                         MachineCase{"VirtualAppleBox", true},
                                         MachineCase{"ARM64", false}, MachineCase{"apple", false},
                                         MachineCase{"", false}),
                         [](const testing::TestParamInfo<MachineCase>& info) {
                             // GoogleTest wants parameter names that are unique, not empty and
                             // made of letters, digits and underscores. "arm64" becomes "arm64_0";
                             // the empty machine name gets a word of its own.
                             const std::string m = info.param.machine;
                             return m.empty() ? std::string("Empty")
                                              : QString::fromStdString(m)
                                                        .replace(QRegularExpression("\\W"), "_")
                                                        .toStdString() +
                                                    "_" + std::to_string(info.index);
                         });

TEST(Launching, RecordsTheArchitectureAndReplacesAnOldOne) {
    RecordingResources resources;
    // A value that neither architecture produces, so the check below can only pass if launching
    // overwrites it.
    window_test::store("Architektur", "by hand");
    AppDelegate().applicationDidFinishLaunching();
    EXPECT_EQ(SettingsStore::standard().stringForKey("Architektur"),
              AppDelegate::isAppleSilicon() ? "arm" : "x86");
}

TEST(Quitting, SendsStoppenAndWaitsForTheScript) {
    RecordingResources resources;
    // Built after the recorder, because scriptPath has to point into the recorder's folder.
    AppDelegate delegate;
    EXPECT_EQ(delegate.scriptPath, resources.root() + "/script/script.command");
    delegate.applicationWillTerminate();
    // The recording script takes a while over "stoppen"; it has ended when the call returns.
    EXPECT_EQ(resources.words(), QStringList{"stoppen"});
    EXPECT_TRUE(resources.stoppenFinished());
}

TEST(Quitting, ClosingTheLastWindowQuitsThroughStoppen) {
    RecordingResources resources;
    AlertAnswerer answerer;
    auto frame = std::make_unique<MainFrame>();
    window_test::startUp(*frame->viewController());
    AppDelegate delegate;
    // The test never calls the delegate's termination handler itself; attaching it to the
    // application before exec() is what lets quitting reach it.
    delegate.attach(*qApp);
    frame->show();
    // The zero timer fires only once exec() runs the event loop, so the close reaches a running
    // application. With the frame as context object, the call is dropped if the frame is destroyed
    // first.
    QTimer::singleShot(0, frame.get(), &QWidget::close);
    EXPECT_EQ(QApplication::exec(), 0);
    frame.reset();
    EXPECT_EQ(resources.words(), (QStringList{"initial", "stoppen"}));
    EXPECT_TRUE(resources.stoppenFinished());
    EXPECT_TRUE(SettingsStore::standard().stringForKey("Architektur"));
}

// The program entry starts "initial" before it builds the window; the start-up waits for that
// run and runs no second one.
TEST(Launching, AnInitialStartedEarlyIsWaitedForAndNotRunAgain) {
    RecordingResources resources;
    auto initial = std::make_unique<emulator_control::ScriptRun>();
    ASSERT_TRUE(initial->start(resources.root() + "/script/script.command", {"initial"}));
    // Ownership of the running script moves into LaunchedApp here; `initial` is null afterwards.
    LaunchedApp launched(*qApp, std::move(initial));
    EXPECT_TRUE(window_test::waitUntil(
        [&launched] { return launched.frame.viewController()->button_starten->isEnabled(); }));
    EXPECT_EQ(resources.words(), QStringList{"initial"});
}

TEST(MissingScript, ExplainsInAnAlertAndRefusesToStart) {
    QTemporaryDir empty;
    // The folder is empty, so the script cannot be found below it.
    platform::Bundle::main().setResourcePath(empty.path());
    AlertAnswerer answerer;
    EXPECT_FALSE(ensureControlScript());
    // Stops the test on a wrong count, since the next lines index seen[0].
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.seen[0].text, "Die Installation ist unvollständig.");
    EXPECT_TRUE(answerer.seen[0].informativeText.contains(empty.path() + "/script/script.command"));
    // The bundle outlives this test, but the temporary folder is deleted at its end, so the path
    // must not stay set.
    platform::Bundle::main().setResourcePath({});
}

TEST(MissingScript, PresentScriptPassesQuietly) {
    RecordingResources resources;
    AlertAnswerer answerer;
    EXPECT_TRUE(ensureControlScript());
    EXPECT_TRUE(answerer.seen.empty());
}

// A message may carry a path or the emulator's output: markup in it neither renders nor
// becomes a link.
TEST(ScriptMessages, MarkupStaysText) {
    MainFrame frame;
    const QString text = "<b>fett</b> <img src=\"/tmp/x.png\"> <a href=\"file:///etc\">Link</a>";
    showScriptMessage(text, &frame);
    // The message box is parented to the frame and still open when showScriptMessage returns,
    // which is why it can be found here.
    const QList<QMessageBox*> boxes = frame.findChildren<QMessageBox*>();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0]->text(), text);
    // text() returns the same string whether or not it is rendered, so the labels have to be
    // asked. Under Qt's default Qt::AutoText, tags like these would be taken for rich text.
    for (const QLabel* label : boxes[0]->findChildren<QLabel*>()) {
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
        EXPECT_FALSE(label->openExternalLinks()) << label->objectName().toStdString();
    }
    delete boxes[0];
}

// Once the window has gone, a message handed to the launcher is printed, never shown.
TEST(ScriptMessages, AfterTheWindowHasGoneOnlyPrinted) {
    InstanceChannel channel;
    ASSERT_TRUE(channel.claim());
    QStringList shown;
    // Connected before serve(), so that no message can arrive unobserved.
    QObject::connect(&channel, &InstanceChannel::messageRequested,
                     [&shown](const QString& text) { shown << text; });
    channel.serve();
    EXPECT_TRUE(InstanceChannel::showMessage("Vor dem Ende", 30000));
    EXPECT_TRUE(window_test::waitUntil([&] { return !shown.isEmpty(); }));
    channel.windowGone();
    EXPECT_TRUE(InstanceChannel::showMessage("Nach dem Ende", 30000));
    // Gives a wrongly emitted signal the chance to arrive; without this the list could look right
    // too early.
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, QStringList{"Vor dem Ende"});
}

TEST(AboutWindow, ShowsVersionCreditsAndTitle) {
    MainFrame frame;
    QDialog* window = frame.aboutWindow();
    auto* about = window->findChild<About*>();
    ASSERT_NE(about, nullptr);
    window->show();
    EXPECT_EQ(about->version->text(), "Version " + platform::Bundle::main().shortVersionString());
    // Three lines are expected, and the middle one carries the current year.
    const QStringList credits = about->copyright->text().split('\n');
    ASSERT_EQ(credits.size(), 3);
    EXPECT_TRUE(credits[1].contains(QDate::currentDate().toString("yyyy")));
    EXPECT_EQ(window->windowTitle(), "Über");

    // The button is looked up by object name. Cancelling only has to hide the dialog, which is
    // still queried afterwards.
    about->findChild<QPushButton*>("cancel")->click();
    EXPECT_FALSE(window->isVisible());
}

// Version and year are passed in, so these texts depend on neither the bundle nor the clock. The
// given year may appear in the middle line only.
TEST(AboutWindow, TextsForAGivenVersionAndYear) {
    EXPECT_EQ(About::versionText(QString("2.1")), "Version 2.1");
    EXPECT_EQ(About::versionText(std::nullopt), "Version unbekannt");
    const QStringList credits = About::creditsText("2031").split('\n');
    ASSERT_EQ(credits.size(), 3);
    EXPECT_TRUE(credits[1].contains("2031"));
    EXPECT_FALSE(credits[0].contains("2031"));
    EXPECT_FALSE(credits[2].contains("2031"));
}

// The emulator's credit carries the years its package's copyright file gives its team: the
// file of the DOSBox-X first on PATH (a copy that scripts/dosbox-x unpacked keeps it beside its
// start script), else the installed package's.
TEST(AboutWindow, TheDosboxXCreditHasItsPackagesYears) {
    QStringList candidates{"/usr/share/doc/dosbox-x/copyright"};
    const QString onPath = QStandardPaths::findExecutable("dosbox-x");
    if (!onPath.isEmpty())
        candidates.prepend(QFileInfo(onPath).absolutePath() +
                           "/../root/usr/share/doc/dosbox-x/copyright");
    QFile copyright;
    for (const QString& candidate : candidates) {
        // A failed open leaves the QFile closed, so it can take the next name; after the loop
        // isOpen() tells whether any candidate was readable.
        copyright.setFileName(candidate);
        if (copyright.open(QIODevice::ReadOnly))
            break;
    }
    if (!copyright.isOpen())
        GTEST_SKIP() << "no DOSBox-X package here";
    // The first stanza, for all files: "Copyright: ..." lines up to the licence.
    static const QRegularExpression team(
        QStringLiteral("^\\s*(?:Copyright:\\s*)?([0-9][0-9, -]*[0-9])\\s+The DOSBox-X Team\\s*$"));
    QString years;
    for (const QString& line : QString::fromUtf8(copyright.readAll()).split('\n')) {
        if (const QRegularExpressionMatch match = team.match(line); match.hasMatch()) {
            years = match.captured(1);
            break;
        }
    }
    // A file that opens but has no such line is a failure, unlike an absent package, which skips
    // the test.
    ASSERT_FALSE(years.isEmpty()) << copyright.fileName().toStdString();
    // value(2) gives an empty string when there are too few lines, so the comparison fails instead
    // of reading out of range.
    EXPECT_EQ(About::creditsText("2031").split('\n').value(2),
              "DOSBox-X © " + years + " The DOSBox-X Team");
}

TEST(AboutWindow, OnItsOwnItFillsTheFieldsButClosesNothing) {
    About about;
    about.setWindowTitle("own");
    about.show();
    EXPECT_TRUE(about.version->text().startsWith("Version "));
    EXPECT_EQ(about.windowTitle(), "own");
    // Calls the handler directly, without a sender. Outside the about dialog it must leave the
    // widget open, just as showing it must leave the title alone.
    about.cancel_(nullptr);
    EXPECT_TRUE(about.isVisible());
}

TEST(Translations, EnglishSystemGetsEnglishTextsAndAnEnglishHint) {
    platform::Bundle::main().setResourcePath(test_support::buildDir() + "/share/derlastor");
    // The default locale has to be set before installTranslations(), and it stays in force for
    // later tests until one sets another.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    installTranslations(*qApp);
    RecordingResources resources; // its script only; the translations are loaded already
    // Stored before startUp(), which is where the hint is expected to come up.
    window_test::store("ShouldShowAlert", true);
    AlertAnswerer answerer;
    MainFrame frame;
    window_test::startUp(*frame.viewController());
    frame.show();
    EXPECT_EQ(frame.windowTitle(), "Der Lastor");
    EXPECT_EQ(frame.viewController()->button_starten->text(), "Start game");
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.seen[0].text, "Important note");
}

TEST(Translations, AnUntranslatedLocaleGetsTheGermanWindowWithTheAppsName) {
    platform::Bundle::main().setResourcePath(test_support::buildDir() + "/share/derlastor");
    // Replaces whatever default locale an earlier test left. With no French texts to load, the
    // German ones must show, while the title remains the app's name.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    installTranslations(*qApp);
    RecordingResources resources;
    MainFrame frame;
    window_test::startUp(*frame.viewController());
    frame.show();
    EXPECT_EQ(frame.windowTitle(), "Der Lastor");
    EXPECT_EQ(frame.viewController()->button_starten->text(), "Spiel starten");
}

} // namespace

namespace {

// The window keeps one shape whichever edition is chosen, with the ROM button by the
// indicator, and offers no room beyond its content.
TEST(MainWindowShape, OneSizeForBothEditionsAndNoRoomBeyondTheContent) {
    RecordingResources resources;
    AlertAnswerer answerer;
    // Starting with "2" makes each step of the loop below, "0", "2", "0", a real change of
    // edition.
    window_test::store("Variante", "2");
    MainFrame frame;
    ViewController* controller = frame.viewController();
    window_test::startUp(*controller);
    frame.show();
    // Lets pending layout work finish, so the size taken next is the settled one that all later
    // sizes are compared with.
    QCoreApplication::processEvents();
    const QSize size = frame.size();
    auto* edition = controller->findChild<QComboBox*>("variante");
    auto* romButton = controller->findChild<QPushButton*>("mt32_oeffnen");
    ASSERT_TRUE(edition && romButton);
    // The wider of the two sound lists sets the minimum for both, so switching editions never
    // narrows the visible one below its content.
    const int soundWidth = std::max(controller->soundausgabe->sizeHint().width(),
                                    controller->soundausgabe_zenit->sizeHint().width());

    for (const QString value : {"0", "2", "0"}) {
        const int index = edition->findData(value);
        edition->setCurrentIndex(index);
        // Qt emits activated() only for a choice made by the user, not for setCurrentIndex(), so
        // the test sends it itself.
        emit edition->activated(index);
        QCoreApplication::processEvents();
        EXPECT_EQ(frame.size(), size) << value.toStdString();
        // One of the two lists is hidden for each edition; the measurement has to use the one on
        // show.
        QComboBox* sound = controller->soundausgabe->isHidden() ? controller->soundausgabe_zenit
                                                                : controller->soundausgabe;
        EXPECT_GE(sound->width(), soundWidth);
        const QLabel* indicator =
            controller->roms_no->isHidden() ? controller->roms_yes : controller->roms_no;
        // QRect::right() is x + width - 1: an indicator at 100 with width 20 ends at 119, so the
        // button may start at 135 at the latest.
        EXPECT_LE(romButton->x() - indicator->geometry().right(), 16) << value.toStdString();
    }
    // Equal minimum and maximum sizes leave the user nothing to resize, and the maximize button
    // must be gone as well.
    EXPECT_EQ(frame.minimumSize(), frame.size());
    EXPECT_EQ(frame.maximumSize(), frame.size());
    EXPECT_FALSE(frame.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

} // namespace
