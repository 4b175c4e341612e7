#include "main_window/drawing/resource_image.h"
#include "main_window/view_controller.h"
#include "tests/main_window/window_fixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>

#include <string>
#include <vector>

using window_test::RecordingResources;

namespace {

// Sizes compared as "150x24", so that a failure shows them so.
std::string text(QSize size) {
    return std::to_string(size.width()) + 'x' + std::to_string(size.height());
}

// The images as the build drew them, in the test's own resource tree.
void copyBuiltImages(const QString& root) {
    const QString built = QStringLiteral(DERLASTOR_RESOURCE_DIR "/images");
    QDir().mkpath(root + "/images");
    for (const QString& name : QDir(built).entryList({"*.png"}, QDir::Files))
        ASSERT_TRUE(QFile::copy(built + '/' + name, root + "/images/" + name));
}

struct ScreenCase {
    const char* name;
    qreal devicePixelRatio;
    int scale;
};

class WindowImages : public testing::TestWithParam<ScreenCase> {};

// Each image comes at the size its place in the window has, drawn at the scale that fits the
// screen.
TEST_P(WindowImages, FitTheirPlaceAndTheScreen) {
    RecordingResources resources;
    copyBuiltImages(resources.root());
    ViewController controller;
    const auto* logo = controller.findChild<QLabel*>("logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_FALSE(logo->pixmap().isNull());

    const std::pair<const QLabel*, const char*> images[] = {{logo, "derlastor"}};
    for (const auto& [label, image] : images) {
        const QPixmap pixmap =
            main_window::resourcePixmap(QString::fromLatin1(image), GetParam().devicePixelRatio);
        EXPECT_EQ(pixmap.devicePixelRatio(), GetParam().scale) << image;
        EXPECT_EQ(text(pixmap.size()), text(label->minimumSize() * GetParam().scale)) << image;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, WindowImages,
    testing::Values(ScreenCase{"Plain", 1.0, 1}, ScreenCase{"Scaled125", 1.25, 1},
                    ScreenCase{"Scaled150", 1.5, 2}, ScreenCase{"Double", 2.0, 2},
                    ScreenCase{"Triple", 3.0, 2}),
    [](const testing::TestParamInfo<ScreenCase>& info) { return info.param.name; });

TEST(WindowIcon, OffersEachSideDrawn) {
    RecordingResources resources;
    copyBuiltImages(resources.root());
    const QIcon icon = main_window::resourceIcon(QStringLiteral("derlastor"));
    std::vector<std::string> offered;
    for (const QSize& size : icon.availableSizes())
        offered.push_back(text(size));
    std::vector<std::string> drawn;
    for (const int side : {DERLASTOR_ICON_SIDES})
        drawn.push_back(text(QSize(side, side)));
    ASSERT_EQ(offered, drawn);
    for (const QSize& size : icon.availableSizes())
        EXPECT_EQ(text(icon.pixmap(size, 1.0).size()), text(size));
}

// The window's start does not wait for sides a platform may never ask for.
TEST(WindowIcon, ReadsASideOnlyWhenAskedForIt) {
    RecordingResources resources;
    copyBuiltImages(resources.root());
    const std::vector<int> sides{DERLASTOR_ICON_SIDES};
    const QSize smallest(sides.front(), sides.front());
    const QSize largest(sides.back(), sides.back());
    const QIcon icon = main_window::resourceIcon(QStringLiteral("derlastor"));
    ASSERT_FALSE(icon.pixmap(smallest, 1.0).isNull());
    ASSERT_TRUE(QDir(resources.root() + "/images").removeRecursively());
    // Only the side read before the files went is there.
    EXPECT_EQ(text(icon.pixmap(largest, 1.0).size()), text(smallest));
}

TEST(WindowIcon, MissingImagesGiveNothingToShow) {
    RecordingResources resources;
    EXPECT_TRUE(main_window::resourceIcon(QStringLiteral("derlastor")).isNull());
    EXPECT_TRUE(main_window::resourcePixmap(QStringLiteral("derlastor"), 2.0).isNull());
}

} // namespace
