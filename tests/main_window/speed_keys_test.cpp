// The Zenit hint names the speed keys as the player's keyboard layout shows them: the key left
// of Backspace and the one left of that.

#include "main_window/keyboard/speed_keys.h"
#include "main_window/view_controller.h"
#include "platform/key_caps_xkb.h"
#include "tests/main_window/window_fixture.h"

#include <QGuiApplication>
#include <QProcess>

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon.h>

using window_test::AlertAnswerer;
using window_test::RecordingResources;

namespace {

// The texts are UTF-8: faster is the key left of Backspace, normal the one left of that. An empty
// variant picks the layout's basic form.
struct LayoutCase {
    const char* layout;
    const char* variant;
    const char* faster;
    const char* normal;
};

TEST(SpeedKeys, AreWhatEachLayoutShowsOnTheKeys) {
    const LayoutCase cases[] = {
        {"de", "", "´", "ß"}, {"de", "nodeadkeys", "´", "ß"}, {"at", "", "´", "ß"},
        {"us", "", "=", "-"}, {"gb", "", "=", "-"},           {"fr", "", "=", ")"},
        {"ch", "", "^", "'"}, {"es", "", "¡", "'"},           {"it", "", "Ì", "'"},
    };
    // The environment's XKB_DEFAULT_ variables stay out, so the keymaps are built from the names
    // in the table.
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    ASSERT_NE(context, nullptr);
    for (const LayoutCase& c : cases) {
        // The members go in by position: rules, model, layout, variant, options. The empty options
        // string asks for none, where a null pointer would take the default.
        const xkb_rule_names names{"evdev", "pc105", c.layout, c.variant, ""};
        xkb_keymap* keymap =
            xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
        ASSERT_NE(keymap, nullptr) << c.layout;
        xkb_state* state = xkb_state_new(keymap);
        const std::optional<QStringList> keys =
            platform::keyCapsOf(state, main_window::speedKeyNames);
        ASSERT_TRUE(keys) << c.layout;
        // The texts come in the order of speedKeyNames, so index 0 is the faster key and 1 the
        // normal one: "de" gives ´ and ß.
        const main_window::SpeedKeys speed{keys->at(0), keys->at(1)};
        EXPECT_EQ(speed.faster, QString::fromUtf8(c.faster)) << c.layout << " " << c.variant;
        EXPECT_EQ(speed.normal, QString::fromUtf8(c.normal)) << c.layout << " " << c.variant;
        xkb_state_unref(state);
        xkb_keymap_unref(keymap);
    }
    xkb_context_unref(context);
}

// On X11, the X server's own layout, as setxkbmap sets it.
TEST(SpeedKeys, TheHintNamesThemByTheXServersLayout) {
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs an X display (QT_QPA_PLATFORM=xcb)";
    RecordingResources resources;
    const std::pair<const char*, QString> layouts[] = {
        {"de", "Um schnell zum Einstiegsbildschirm von Lastor Zenit zu gelangen, mit F12 + ´ die "
               "Cycles signifikant erhöhen. Ist das Spiel dann geladen, können die Cycles mit "
               "F12 + ß wieder auf den Normalwert (6000) gesetzt zu werden."},
        {"us", "Um schnell zum Einstiegsbildschirm von Lastor Zenit zu gelangen, mit F12 + = die "
               "Cycles signifikant erhöhen. Ist das Spiel dann geladen, können die Cycles mit "
               "F12 + - wieder auf den Normalwert (6000) gesetzt zu werden."}};
    for (const auto& [layout, text] : layouts) {
        // execute gives a negative number when setxkbmap cannot be started or crashes, so 0 means
        // it ran and reported success. The layout has to be set before the hint is built.
        ASSERT_EQ(QProcess::execute("setxkbmap", {"-layout", layout}), 0) << layout;
        // Has to live before showAlert, because the modal box stays open until the timer in here
        // presses its button.
        AlertAnswerer answerer;
        ViewController controller;
        controller.showAlert();
        ASSERT_EQ(answerer.seen.size(), 1u);
        EXPECT_EQ(answerer.seen[0].informativeText, text) << layout;
    }
}

} // namespace
