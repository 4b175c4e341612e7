// The pop-ups of all groups start in one column at every font size a desktop is set to; the
// test runs at the scale factors 1, 1.5 and 2 (QT_SCALE_FACTOR, see CMakeLists.txt).

#include "app_shell/main_frame.h"
#include "main_window/view_controller.h"
#include "tests/desktop/desktop_support.h"
#include "tests/main_window/window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

using window_test::AlertAnswerer;
using window_test::RecordingResources;

namespace {

// The parameter is the application font's size in points.
class PopUpColumn : public testing::TestWithParam<int> {};

TEST_P(PopUpColumn, AllPopUpsStartAtOneEdge) {
    // The application font belongs to the whole process, so it is kept here and put back after the
    // last edition.
    const QFont platformFont = QApplication::font();
    QFont font = platformFont;
    font.setPointSize(GetParam());
    QApplication::setFont(font);
    RecordingResources resources;
    AlertAnswerer answerer;
    // Each edition shows a different one of the two sound pop-ups, so both have to be measured.
    for (const char* edition : {"0", "2"}) {
        window_test::store("Variante", edition);
        MainFrame frame;
        window_test::startUp(*frame.viewController());
        frame.show();
        desktop_test::settle();
        QList<int> edges;
        QStringList names;
        for (const QComboBox* popUp : frame.findChildren<QComboBox*>()) {
            // The sound pop-up of the other edition stays in the widget tree and is left out.
            if (popUp->isHidden())
                continue;
            // The pop-ups' own x() counts from their parent, so positions are mapped to the window
            // to be comparable across groups.
            edges << popUp->mapTo(&frame, QPoint(0, 0)).x();
            names << popUp->objectName();
        }
        // Without the count, a pop-up that failed to show would go unnoticed; it also guarantees
        // that edges[0] exists.
        ASSERT_EQ(edges.size(), 5) << names.join(' ').toStdString();
        for (qsizetype i = 1; i < edges.size(); ++i)
            EXPECT_EQ(edges[i], edges[0])
                << GetParam() << " pt, edition " << edition << ": " << names[i].toStdString()
                << " against " << names[0].toStdString();
    }
    QApplication::setFont(platformFont);
}

// Range leaves out its end: 9 to 14 points, six cases named "9pt" to "14pt".
INSTANTIATE_TEST_SUITE_P(FontSizes, PopUpColumn, testing::Range(9, 15),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "pt";
                         });

// The MT-32 indicator is as tall as its text needs at every font size, and the window keeps its
// width whichever of its three states shows.
TEST(RomIndicator, GrowsWithTheFontAndKeepsTheWindowsWidth) {
    const QFont platformFont = QApplication::font();
    RecordingResources resources;
    AlertAnswerer answerer;
    int lastHeight = 0;
    // The sizes must ascend, since each height is compared with the one before.
    for (const int points : {9, 14, 20}) {
        QFont font = platformFont;
        font.setPointSize(points);
        QApplication::setFont(font);
        MainFrame frame;
        ViewController* view = frame.viewController();
        view->viewDidLoad();
        frame.show();
        desktop_test::settle();
        const QList<QLabel*> indicators{view->roms_yes, view->roms_partial, view->roms_no};
        QList<int> widths;
        for (QLabel* shown : indicators) {
            for (QLabel* indicator : indicators)
                indicator->setHidden(indicator != shown);
            desktop_test::settle();
            // The hint, not the current width: a window already wide enough would not shrink, and
            // would hide a difference.
            widths << frame.sizeHint().width();
            const QPixmap pixmap = shown->pixmap();
            ASSERT_FALSE(pixmap.isNull()) << shown->objectName().toStdString();
            // Compared in logical pixels: at factor 1.5, a pixmap 61 pixels wide counts as 40.67,
            // rounded to 41.
            EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), shown->size());
            EXPECT_GT(shown->height(), QFontMetrics(shown->font()).height()) << points << " pt";
        }
        EXPECT_EQ(widths.count(widths[0]), widths.size()) << points << " pt";
        // roms_no was shown last; the hidden roms_yes still has the height from its own turn.
        EXPECT_GT(view->roms_yes->height(), lastHeight) << points << " pt";
        lastHeight = view->roms_yes->height();
    }
    QApplication::setFont(platformFont);
}

} // namespace
