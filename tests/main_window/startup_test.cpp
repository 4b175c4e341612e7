/*
 * Starts the window on settings files prepared in different states and checks what comes of it:
 * the words the control script got, what the pop-ups show and the text left in the store. The
 * usual order is RecordingResources first, then the stored values, then an AlertAnswerer and the
 * controller, and last startUp, which waits until Start is usable. The order matters, because
 * start-up reads the file and runs the script found in the resource tree. The parameterized suite
 * goes through combinations of stored values, and the single tests take the hint, the choices
 * shown, the title and a file that cannot be written.
 */
#include "emulator_control/settings/settings_store.h"
#include "main_window/view_controller.h"
#include "tests/main_window/window_fixture.h"
#include "tests/support/files.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QVariant>

#include <map>
#include <optional>

using emulator_control::SettingsStore;
using window_test::AlertAnswerer;
using window_test::RecordingResources;

namespace {

// The keys start-up fills in when they are missing, with the text each then gets. ShouldShowAlert
// is not among them and has to stay unset.
const std::map<QString, QString> allDefaults{
    {"Auflösung", "1"},    {"Variante", "0"},          {"Darstellung", "0"},
    {"Soundausgabe", "0"}, {"SoundausgabeZenit", "0"}, {"Shader", "0"},
};

// stored goes into the file before the start. expected is checked key by key, so a case may list
// only the keys it is about; a key left out is not looked at. name becomes part of the test's name
// and so takes only letters, digits and underscores.
struct StartupCase {
    const char* name;
    std::map<QString, QVariant> stored;
    bool zenitPopUpShown;
    std::optional<bool> resolutionEnabled; // nothing: as the layout made it
    std::map<QString, QString> expected;   // the store afterwards, text by key
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StartupCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const StartupCase& c, std::ostream* os) {
    *os << c.name;
}

class Startup : public testing::TestWithParam<StartupCase> {};

TEST_P(Startup, RestoresWindowAndWritesOnlyMissingDefaults) {
    RecordingResources resources;
    for (const auto& [key, value] : GetParam().stored)
        window_test::store(key, value);
    // No hint is expected here, but one that came up would block the start. The answerer closes it
    // and the check on seen then reports it.
    AlertAnswerer answerer(&resources);

    ViewController controller;
    // Read before viewDidLoad, this is the state the layout gave the pop-up. Cases whose
    // resolutionEnabled is empty expect it unchanged.
    const bool layoutEnabled = controller.aufloesung->isEnabled();
    window_test::startUp(controller);

    EXPECT_TRUE(answerer.seen.empty());
    EXPECT_EQ(resources.words(), QStringList{"initial"});
    EXPECT_EQ(controller.soundausgabe_zenit->isHidden(), !GetParam().zenitPopUpShown);
    EXPECT_EQ(controller.soundausgabe->isHidden(), GetParam().zenitPopUpShown);
    EXPECT_EQ(controller.aufloesung->isEnabled(),
              GetParam().resolutionEnabled.value_or(layoutEnabled));
    for (const auto& [key, value] : GetParam().expected)
        EXPECT_EQ(SettingsStore::standard().stringForKey(key), value) << key.toStdString();
    EXPECT_FALSE(SettingsStore::standard().stringForKey("ShouldShowAlert"));
}

// Lays changes over the defaults, so a change wins over the default of the same key. With
// {"Variante", "2"} the result has that text and the defaults of the five other keys.
std::map<QString, QString> defaultsWith(std::map<QString, QString> changes) {
    std::map<QString, QString> all = allDefaults;
    for (const auto& [key, value] : changes)
        all[key] = value;
    return all;
}

// A store with no key missing. Each value differs from its default, so a start-up that wrote a
// default over a stored value would be noticed. The values are QVariants so that a case can store
// the number 2 where the window would find the text "2" in another.
std::map<QString, QVariant> storedAll(std::map<QString, QVariant> changes) {
    std::map<QString, QVariant> all{
        {"Auflösung", "3"},    {"Variante", "1"},          {"Darstellung", "1"},
        {"Soundausgabe", "2"}, {"SoundausgabeZenit", "3"}, {"Shader", "1"},
    };
    for (const auto& [key, value] : changes)
        all[key] = value;
    return all;
}

// Variante "2" shows the Zenit sound pop-up in place of the classic one, whether stored as text or
// number. Darstellung "0" enables the resolution and "1" disables it, which is why ZenitAsNumber
// expects false: storedAll brings the "1". With Darstellung missing or unknown, as "2", the
// resolution stays as the layout made it. In ZenitWithoutClassicSound only the missing keys are
// filled, so Soundausgabe becomes "0" and SoundausgabeZenit keeps "3".
INSTANTIATE_TEST_SUITE_P(
    Stores, Startup,
    testing::Values(
        StartupCase{"Empty", {}, false, std::nullopt, allDefaults},
        StartupCase{
            "ZenitWithBothSounds",
            {{"Variante", "2"}, {"Soundausgabe", "1"}, {"SoundausgabeZenit", "3"}},
            true,
            std::nullopt,
            defaultsWith({{"Variante", "2"}, {"Soundausgabe", "1"}, {"SoundausgabeZenit", "3"}})},
        StartupCase{"ZenitWithoutClassicSound",
                    {{"Variante", "2"}, {"SoundausgabeZenit", "3"}},
                    true,
                    std::nullopt,
                    defaultsWith({{"Variante", "2"}, {"SoundausgabeZenit", "3"}})},
        StartupCase{"ZenitWithoutZenitSound",
                    {{"Variante", "2"}, {"Soundausgabe", "2"}},
                    true,
                    std::nullopt,
                    defaultsWith({{"Variante", "2"}, {"Soundausgabe", "2"}})},
        StartupCase{
            "ZenitAsNumber", storedAll({{"Variante", 2}}), true, false, {{"Variante", "2"}}},
        StartupCase{"ClassicOne",
                    storedAll({}),
                    false,
                    false,
                    {{"Variante", "1"},
                     {"Auflösung", "3"},
                     {"Darstellung", "1"},
                     {"Soundausgabe", "2"},
                     {"SoundausgabeZenit", "3"},
                     {"Shader", "1"}}},
        StartupCase{
            "WindowMode", storedAll({{"Darstellung", "0"}}), false, true, {{"Darstellung", "0"}}},
        StartupCase{"FullscreenAsNumber",
                    storedAll({{"Darstellung", 1}}),
                    false,
                    false,
                    {{"Darstellung", "1"}}},
        StartupCase{"UnknownModeLeftAlone",
                    storedAll({{"Darstellung", "2"}}),
                    false,
                    std::nullopt,
                    {{"Darstellung", "2"}}}),
    [](const testing::TestParamInfo<StartupCase>& info) { return info.param.name; });

TEST(StartupStore, AllKeysPresentWritesNothing) {
    RecordingResources resources;
    for (const auto& [key, value] : storedAll({}))
        window_test::store(key, value);
    // Taken after the last store and before the controller exists. Comparing whole files also
    // catches an added key, which checks on single values would miss.
    const QByteArray before = test_support::readFile(SettingsStore::standard().fileName());
    AlertAnswerer answerer;
    ViewController controller;
    window_test::startUp(controller);
    EXPECT_EQ(test_support::readFile(SettingsStore::standard().fileName()), before);
}

TEST(StartupHint, ShownBeforeInitialWhenAsked) {
    RecordingResources resources;
    window_test::store("ShouldShowAlert", true);
    AlertAnswerer answerer(&resources);
    ViewController controller;
    window_test::startUp(controller);

    ASSERT_EQ(answerer.seen.size(), 1u);
    // The words were noted when the box was answered. None then and "initial" afterwards proves
    // that the hint came first.
    EXPECT_TRUE(answerer.seen[0].wordsBefore.isEmpty());
    EXPECT_EQ(resources.words(), QStringList{"initial"});
    // The box was left unticked, so the hint stays due for the next start.
    EXPECT_TRUE(SettingsStore::standard().boolForKey("ShouldShowAlert"));
}

TEST(StartupHint, TickingItStoresFalse) {
    // A German layout, as a Wayland compositor takes it from the environment; set before any
    // thread of the test runs.
    qputenv("XKB_DEFAULT_LAYOUT", "de");
    RecordingResources resources;
    window_test::store("ShouldShowAlert", true);
    AlertAnswerer answerer(&resources);
    // Has to be set before startUp, as the answerer reads it when the box comes up.
    answerer.tickCheckBox = true;
    ViewController controller;
    window_test::startUp(controller);

    ASSERT_EQ(answerer.seen.size(), 1u);
    const AlertAnswerer::Seen& hint = answerer.seen[0];
    EXPECT_EQ(hint.text, "Wichtiger Hinweis");
    // Only Linux reads the layout (XKB); elsewhere the keys are named by their place.
#ifdef Q_OS_LINUX
    EXPECT_EQ(hint.informativeText,
              "Um schnell zum Einstiegsbildschirm von Lastor Zenit zu gelangen, mit F12 + ´ die "
              "Cycles signifikant erhöhen. Ist das Spiel dann geladen, können die Cycles mit F12 "
              "+ ß wieder auf den Normalwert (6000) gesetzt zu werden.");
#endif
    EXPECT_EQ(hint.checkBoxText, "Diese Warnung nicht mehr anzeigen");
    EXPECT_EQ(hint.buttons, 1);
    EXPECT_EQ(SettingsStore::standard().stringForKey("ShouldShowAlert"), "0");
    EXPECT_FALSE(SettingsStore::standard().boolForKey("ShouldShowAlert"));
}

// Where no layout can be read, the hint names the keys by their place.
TEST(StartupHint, WithoutALayoutNamesTheKeysByTheirPlace) {
    // The variable may still be set from an earlier test in the same process.
    qunsetenv("XKB_DEFAULT_LAYOUT");
    RecordingResources resources;
    AlertAnswerer answerer(&resources);
    ViewController controller;
    // Called directly, without startUp, so neither the stored flag nor the script has a part in
    // this.
    controller.showAlert();
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.seen[0].informativeText,
              "Um schnell zum Einstiegsbildschirm von Lastor Zenit zu gelangen, mit F12 + die "
              "Taste links neben der Rücktaste die Cycles signifikant erhöhen. Ist das Spiel dann "
              "geladen, können die Cycles mit F12 + die Taste links davon wieder auf den "
              "Normalwert (6000) gesetzt zu werden.");
}

TEST(StartupPopUps, ShowTheStoredChoices) {
    RecordingResources resources;
    for (const auto& [key, value] : storedAll({{"Variante", "1"}, {"Auflösung", "2"}}))
        window_test::store(key, value);
    AlertAnswerer answerer;
    ViewController controller;
    window_test::startUp(controller);

    EXPECT_EQ(controller.aufloesung->currentData().toString(), "2");
    EXPECT_EQ(controller.darstellung->currentData().toString(), "1");
    EXPECT_EQ(controller.soundausgabe->currentData().toString(), "2");
    // Variante "1" keeps this pop-up hidden, but its choice is restored all the same.
    EXPECT_EQ(controller.soundausgabe_zenit->currentData().toString(), "3");
    auto* edition = controller.findChild<QComboBox*>("variante");
    // findChild gives null when no child has that name and type, so this has to stop the test
    // before the pointer is used.
    ASSERT_NE(edition, nullptr);
    EXPECT_EQ(edition->currentData().toString(), "0"); // "1" is a classic edition as well
}

// The reading the control script shares: true and false are "1" and "0", anything else
// not offered is the default, which is what the game then gets.
TEST(StartupPopUps, StoredTextsTheScriptReadsAlikeShowWhatTheGameGets) {
    RecordingResources resources;
    window_test::store("Darstellung", "7");
    window_test::store("Soundausgabe", "true");
    window_test::store("SoundausgabeZenit", "yes");
    window_test::store("Shader", "false");
    AlertAnswerer answerer;
    ViewController controller;
    window_test::startUp(controller);
    EXPECT_EQ(controller.darstellung->currentData().toString(), "0");
    EXPECT_EQ(controller.soundausgabe->currentData().toString(), "1");
    EXPECT_EQ(controller.soundausgabe_zenit->currentData().toString(), "0");
    EXPECT_EQ(controller.findChild<QComboBox*>("shader")->currentData().toString(), "0");
    // "7" is shown as "0" but counts as present, so start-up does not write the default over it.
    EXPECT_EQ(SettingsStore::standard().stringForKey("Darstellung"), "7") << "left as stored";
}

TEST(Appearing, SetsTitleEachTime) {
    RecordingResources resources;
    AlertAnswerer answerer;
    ViewController controller;
    window_test::startUp(controller);
    controller.show();
    EXPECT_EQ(controller.windowTitle(), "\"Der Lastor\" macOS GUI");
    controller.hide();
    // Changed while hidden, so the title can only be right again if the second show sets it. That
    // show must not send a second "initial" either.
    controller.setWindowTitle("x");
    controller.show();
    EXPECT_EQ(controller.windowTitle(), "\"Der Lastor\" macOS GUI");
    EXPECT_EQ(resources.words(), QStringList{"initial"});
}

} // namespace

namespace {

// The defaults start-up writes cannot be kept: one box says so, and the window still shows
// the choices for this run.
TEST(StartupStore, ASettingsFileThatCannotKeepTheChoicesIsSaidOnce) {
    RecordingResources resources;
    const QString file = SettingsStore::standard().fileName();
    // mkpath fails where a file of that name exists, so the file has to go first.
    QFile::remove(file);
    // A folder in the file's place makes writing fail even for root, whom permission bits would
    // not stop.
    ASSERT_TRUE(QDir().mkpath(file));
    ViewController controller;
    window_test::startUp(controller);
    controller.show();
    // No AlertAnswerer here: it would press the button of a modal box, and the box has to stay to
    // be counted.
    window_test::waitUntil([&] { return !controller.findChildren<QMessageBox*>().isEmpty(); });
    // A second change that cannot be kept. It must not bring up another box, and the events are
    // processed so that one would show.
    SettingsStore::standard().setObject("2", "Variante");
    QCoreApplication::processEvents();

    const QList<QMessageBox*> boxes = controller.findChildren<QMessageBox*>();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0]->text(), "Ihre Einstellungen können nicht gespeichert werden.");
    EXPECT_TRUE(boxes[0]->informativeText().contains(file));
    for (const QLabel* label : boxes[0]->findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << "the path is shown as it is";
    // The value is still answered for this run, though the file cannot hold it.
    EXPECT_EQ(SettingsStore::standard().stringForKey("Variante"), "2");
    EXPECT_TRUE(QFileInfo(file).isDir());
    // Frees the path for whatever uses the settings file next.
    QDir().rmdir(file);
}

} // namespace
