#include "main_window/rom_folder.h"
#include "main_window/view_controller.h"
#include "platform/system_info.h"
#include "tests/main_window/window_fixture.h"
#include "tests/support/temp_home.h"

#include <QDir>
#include <QUrl>

#include <functional>

using window_test::AlertAnswerer;
using window_test::OpenRecorder;
using window_test::RecordingResources;

namespace {

const QString errorLine = "Fehler beim Überprüfen des Ordners: ";

struct FolderCase {
    const char* name;
    std::function<void(const QString&)> prepare;
    bool listed;
    bool romsShown;
};

void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.name;
}

class RomCheck : public testing::TestWithParam<FolderCase> {};

TEST_P(RomCheck, ShowsIndicatorOpensFolderOrPrintsTheError) {
    RecordingResources resources;
    const QString folder = main_window::romFolderPath();
    GetParam().prepare(folder);
    AlertAnswerer answerer;
    OpenRecorder recorder;
    ViewController controller;
    const bool yesHiddenByLayout = controller.roms_yes->isHidden();
    const bool noHiddenByLayout = controller.roms_no->isHidden();

    testing::internal::CaptureStdout();
    controller.viewDidLoad();
    controller.mt32_oeffnen_(nullptr);
    const std::string printed = testing::internal::GetCapturedStdout();

    if (GetParam().listed) {
        EXPECT_EQ(printed, "");
        EXPECT_EQ(controller.roms_yes->isHidden(), !GetParam().romsShown);
        EXPECT_EQ(controller.roms_no->isHidden(), GetParam().romsShown);
        EXPECT_EQ(recorder.opened, QList<QUrl>{QUrl::fromLocalFile(folder)});
    } else {
        const std::string line = (errorLine + "Der Ordner „mt32“ existiert nicht.\n").toStdString();
        EXPECT_EQ(printed, line + line);
        EXPECT_EQ(controller.roms_yes->isHidden(), yesHiddenByLayout);
        EXPECT_EQ(controller.roms_no->isHidden(), noHiddenByLayout);
        EXPECT_TRUE(recorder.opened.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, RomCheck,
    testing::Values(
        FolderCase{"Empty", [](const QString& f) { QDir().mkpath(f); }, true, false},
        FolderCase{"OnlyHiddenFile",
                   [](const QString& f) { test_support::writeFile(f + "/.hidden", ""); }, true,
                   true},
        FolderCase{"OnlyEmptySubfolder", [](const QString& f) { QDir().mkpath(f + "/sub"); }, true,
                   true},
        FolderCase{"RomFile",
                   [](const QString& f) { test_support::writeFile(f + "/MT32_CONTROL.ROM", "x"); },
                   true, true},
        FolderCase{"Missing", [](const QString&) {}, false, false}),
    [](const testing::TestParamInfo<FolderCase>& info) { return info.param.name; });

TEST(RomCheckLater, FolderRemovedAfterACheckKeepsTheIndicator) {
    RecordingResources resources;
    const QString folder = main_window::romFolderPath();
    test_support::writeFile(folder + "/rom", "x");
    AlertAnswerer answerer;
    OpenRecorder recorder;
    ViewController controller;
    controller.viewDidLoad();
    ASSERT_FALSE(controller.roms_yes->isHidden());
    QDir(folder).removeRecursively();

    testing::internal::CaptureStdout();
    controller.mt32_oeffnen_(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              (errorLine + "Der Ordner „mt32“ existiert nicht.\n").toStdString());
    EXPECT_FALSE(controller.roms_yes->isHidden());
    EXPECT_TRUE(controller.roms_no->isHidden());
    EXPECT_TRUE(recorder.opened.isEmpty());
}

TEST(RomFolder, IsTheMt32FolderInTheDataFolder) {
    EXPECT_EQ(main_window::romFolderPath(), platform::applicationDataFolder() + "/mt32");
}

TEST(RomFolder, AFileInPlaceOfTheFolderIsReported) {
    const QString path = test_support::homePath() + "/mt32";
    test_support::writeFile(path, "");
    const main_window::RomFolderListing listing = main_window::listRomFolder(path);
    EXPECT_FALSE(listing.listed);
    EXPECT_EQ(listing.errorDescription, "„mt32“ ist kein Ordner.");
}

} // namespace
