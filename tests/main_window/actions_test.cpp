/*
 * Drives the launcher window's pop-ups and stop button, then checks what reached the settings
 * store, which widgets changed and which words went to the script. Start-up sends words of its
 * own, so the fixture notes how many were recorded by then and compares only the later ones.
 * Script words run in the background, so a test goes through the fixture's waiting helpers before
 * it looks at the recorder. A pop-up test checks both the word and the settings the script found
 * when it ran.
 */
#include "emulator_control/settings/settings_store.h"
#include "main_window/view_controller.h"
#include "tests/main_window/window_fixture.h"

#include <QComboBox>
#include <QPushButton>
#include <QSettings>

using emulator_control::SettingsStore;
using window_test::AlertAnswerer;
using window_test::RecordingResources;

namespace {

// Picks the item storing `value` the way a user does: the index changes, then `activated`.
void choose(QComboBox* popUp, const QString& value) {
    // findData gives -1 when no item holds the value. The assertion then leaves only this helper,
    // and the calling test runs on.
    const int index = popUp->findData(value);
    ASSERT_GE(index, 0) << value.toStdString();
    popUp->setCurrentIndex(index);
    // Qt emits activated only for a user's pick, not for setCurrentIndex, so it has to be emitted
    // by hand.
    emit popUp->activated(index);
}

class Actions : public testing::Test {
protected:
    void SetUp() override {
        window_test::startUp(controller);
        started = resources.words().size();
    }
    // Once the window has nothing left for the script: it runs the words in the background.
    QStringList newWords() const {
        window_test::waitForScript(controller);
        // The start mark never moves, so a second call returns the earlier words again along with
        // the new ones.
        return resources.words().mid(started);
    }
    QByteArray seenBy(const QString& word) const {
        window_test::waitForScript(controller);
        return resources.settingsSeenBy(word);
    }
    QComboBox* edition() const { return controller.findChild<QComboBox*>("variante"); }
    QComboBox* shaderPopUp() const { return controller.findChild<QComboBox*>("shader"); }

    // The controller is declared after the recorder and the answerer, so it is built after them
    // and destroyed before them.
    RecordingResources resources;
    AlertAnswerer answerer;
    ViewController controller;
    qsizetype started = 0;
};

TEST_F(Actions, EditionSwitchesSoundPopUpsAndSendsNoWord) {
    choose(edition(), "2");
    EXPECT_EQ(SettingsStore::standard().stringForKey("Variante"), "2");
    // isHidden reads the widget's own flag, so the result does not depend on the window being on
    // screen.
    EXPECT_TRUE(controller.soundausgabe->isHidden());
    EXPECT_FALSE(controller.soundausgabe_zenit->isHidden());

    choose(edition(), "0");
    EXPECT_EQ(SettingsStore::standard().stringForKey("Variante"), "0");
    EXPECT_FALSE(controller.soundausgabe->isHidden());
    EXPECT_TRUE(controller.soundausgabe_zenit->isHidden());
    EXPECT_TRUE(newWords().isEmpty());
}

TEST_F(Actions, EditionActionOnMissingKeyOnlyRepairsTheStore) {
    {
        // The block ends the QSettings object, whose destructor writes the removal to the file
        // before the action runs.
        QSettings settings(SettingsStore::standard().fileName(), QSettings::IniFormat);
        settings.remove("Variante");
    }
    // This is the reverse of what edition "0" shows. The action stores "0" yet both pop-ups stay
    // as set here, which proves that it did not switch them.
    controller.soundausgabe->hide();
    controller.soundausgabe_zenit->show();
    controller.variante_(nullptr);
    EXPECT_EQ(SettingsStore::standard().stringForKey("Variante"), "0");
    EXPECT_TRUE(controller.soundausgabe->isHidden());
    EXPECT_FALSE(controller.soundausgabe_zenit->isHidden());
    EXPECT_TRUE(newWords().isEmpty());
}

TEST_F(Actions, DisplayModeTogglesResolutionAndSendsItsWord) {
    choose(controller.darstellung, "1");
    EXPECT_FALSE(controller.aufloesung->isEnabled());
    // seenBy waits for the script, so the first word has run before the next choice changes the
    // file.
    EXPECT_TRUE(seenBy("_darstellung").contains("Darstellung=1"));
    choose(controller.darstellung, "0");
    EXPECT_TRUE(controller.aufloesung->isEnabled());
    EXPECT_TRUE(seenBy("_darstellung").contains("Darstellung=0"));
    EXPECT_EQ(newWords(), (QStringList{"_darstellung", "_darstellung"}));
}

TEST_F(Actions, DisplayModeFromAnotherSenderOnlySendsTheWord) {
    controller.aufloesung->setEnabled(false);
    QPushButton other;
    controller.darstellung_(&other);
    controller.darstellung_(nullptr);
    EXPECT_FALSE(controller.aufloesung->isEnabled());
    // Two calls give two entries: equal words in a row are not merged.
    EXPECT_EQ(newWords(), (QStringList{"_darstellung", "_darstellung"}));
}

struct OneWordCase {
    const char* popUp;
    const char* value;
    const char* word;
    const char* storedLine; // as the settings file holds it when the word arrives
};

void PrintTo(const OneWordCase& c, std::ostream* os) {
    *os << c.word;
}

// Actions already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class OneWord : public Actions, public testing::WithParamInterface<OneWordCase> {};

TEST_P(OneWord, StoresTheChoiceThenSendsExactlyItsWord) {
    auto* popUp = controller.findChild<QComboBox*>(GetParam().popUp);
    ASSERT_NE(popUp, nullptr);
    choose(popUp, GetParam().value);
    EXPECT_EQ(newWords(), QStringList{GetParam().word});
    EXPECT_TRUE(seenBy(GetParam().word).contains(GetParam().storedLine));
}

INSTANTIATE_TEST_SUITE_P(
    PopUps, OneWord,
    testing::Values(OneWordCase{"aufloesung", "3", "_aufloesung", "Aufl%F6sung=3"},
                    OneWordCase{"shader", "1", "_shader", "Shader=1"},
                    OneWordCase{"soundausgabe", "3", "_soundausgabe", "Soundausgabe=3"},
                    OneWordCase{"soundausgabe_zenit", "2", "_soundausgabe_zenit",
                                "SoundausgabeZenit=2"}),
    [](const testing::TestParamInfo<OneWordCase>& info) {
        // Drops the leading underscore, so "_shader" names its case "shader".
        return std::string(info.param.word).substr(1);
    });

TEST_F(Actions, StopSendsItsWordAndLeavesTheButtons) {
    // click() also works on a hidden button, as long as it is enabled.
    controller.button_stoppen->click();
    // In the background, so the window never waits for the script.
    EXPECT_TRUE(window_test::waitUntil([this] { return resources.stoppenFinished(); }));
    EXPECT_EQ(newWords(), QStringList{"stoppen"});
    EXPECT_FALSE(controller.button_starten->isHidden());
    EXPECT_TRUE(controller.button_stoppen->isHidden());
}

} // namespace
