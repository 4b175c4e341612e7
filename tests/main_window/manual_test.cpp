#include "emulator_control/settings_store.h"
#include "main_window/view_controller.h"
#include "tests/main_window/window_fixture.h"
#include "tests/support/temp_home.h"

#include <QSettings>
#include <QUrl>

#include <optional>

using window_test::AlertAnswerer;
using window_test::OpenRecorder;
using window_test::RecordingResources;

namespace {

struct ManualCase {
    const char* name;
    std::optional<QVariant> variante; // nothing: the key is missing
    const char* opens;                // file under lastor/, or nullptr
    const char* printed;
};

const char invalid[] = "Ungültige Variante oder Variante nicht gesetzt\n";

void PrintTo(const ManualCase& c, std::ostream* os) {
    *os << c.name;
}

class Manual : public testing::TestWithParam<ManualCase> {};

TEST_P(Manual, OpensTheEditionsManualOrPrintsWhy) {
    RecordingResources resources;
    resources.addManual("Der Lastor Handbuch.pdf");
    resources.addManual("Der Lastor Zenit Handbuch.txt");
    AlertAnswerer answerer;
    OpenRecorder recorder;
    ViewController controller;
    // Set after start-up, which would write the default of a missing key.
    controller.viewDidLoad();
    if (GetParam().variante)
        window_test::store("Variante", *GetParam().variante);
    else
        QSettings(emulator_control::SettingsStore::standard().fileName(), QSettings::IniFormat)
            .remove("Variante");

    testing::internal::CaptureStdout();
    controller.handbuch_(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), GetParam().printed);
    if (GetParam().opens)
        EXPECT_EQ(recorder.opened, QList<QUrl>{QUrl::fromLocalFile(resources.root() + "/lastor/" +
                                                                   GetParam().opens)});
    else
        EXPECT_TRUE(recorder.opened.isEmpty());
}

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
    resources.addManual("Der Lastor Handbuch.pdf");
    // At the top of the resources instead of in lastor/: not found either.
    test_support::writeFile(resources.root() + "/Der Lastor Zenit Handbuch.txt", "x");
    AlertAnswerer answerer;
    OpenRecorder recorder;
    ViewController controller;
    controller.viewDidLoad();
    window_test::store("Variante", "2");

    testing::internal::CaptureStdout();
    controller.handbuch_(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Datei Der Lastor Zenit Handbuch.txt nicht gefunden\n");
    EXPECT_TRUE(recorder.opened.isEmpty());
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.seen[0].text,
              "Die Datei „Der Lastor Zenit Handbuch.txt“ fehlt in der Installation.");
}

// Nothing on this platform opens files (the offscreen platform has no opener at all).
TEST(ManualNotOpened, SaysWhichFileAndWhatToDo) {
    RecordingResources resources;
    resources.addManual("Der Lastor Handbuch.pdf");
    AlertAnswerer answerer;
    ViewController controller;
    controller.viewDidLoad();
    window_test::store("Variante", "0");

    controller.handbuch_(nullptr);
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.seen[0].text,
              "Die Datei „" + resources.root() +
                  "/lastor/Der Lastor Handbuch.pdf“ ließ sich nicht öffnen.");
    EXPECT_TRUE(answerer.seen[0].informativeText.contains("PDF-Betrachter"));
}

} // namespace
