#include "emulator_control/settings/settings_catalog.h"

#include <gtest/gtest.h>

using namespace emulator_control;

// Only "2" is the Zenit edition; every other stored value, unknown ones too, plays the classic
// edition and so its sound, as the control script does; so does a missing one.
TEST(SoundSettingFor, PicksTheSoundOfTheEditionTheScriptPlays) {
    const struct {
        const char* variante;
        const Setting& sound;
    } cases[] = {
        {"0", setting::soundausgabe()},      {"1", setting::soundausgabe()},
        {"2", setting::soundausgabeZenit()}, {"", setting::soundausgabe()},
        {"3", setting::soundausgabe()},      {"02", setting::soundausgabe()},
        {"2 ", setting::soundausgabe()},     {"true", setting::soundausgabe()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(soundSettingFor(QString::fromUtf8(c.variante)).key, c.sound.key)
            << "Variante \"" << c.variante << '"';
    EXPECT_EQ(soundSettingFor(std::nullopt).key, setting::soundausgabe().key);
}
