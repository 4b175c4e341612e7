// The pop-ups of all groups start in one column at every font size a desktop is set to; the
// test runs at the scale factors 1, 1.5 and 2 (QT_SCALE_FACTOR, see CMakeLists.txt).

#include "app_shell/main_frame.h"
#include "main_window/view_controller.h"
#include "tests/desktop/desktop_support.h"
#include "tests/main_window/window_fixture.h"

#include <QApplication>
#include <QComboBox>

#include <gtest/gtest.h>

using window_test::AlertAnswerer;
using window_test::RecordingResources;

namespace {

class PopUpColumn : public testing::TestWithParam<int> {};

TEST_P(PopUpColumn, AllPopUpsStartAtOneEdge) {
    const QFont platformFont = QApplication::font();
    QFont font = platformFont;
    font.setPointSize(GetParam());
    QApplication::setFont(font);
    RecordingResources resources;
    AlertAnswerer answerer;
    for (const char* edition : {"0", "2"}) {
        window_test::store("Variante", edition);
        MainFrame frame;
        window_test::startUp(*frame.viewController());
        frame.show();
        desktop_test::settle();
        QList<int> edges;
        QStringList names;
        for (const QComboBox* popUp : frame.findChildren<QComboBox*>()) {
            if (popUp->isHidden())
                continue;
            edges << popUp->mapTo(&frame, QPoint(0, 0)).x();
            names << popUp->objectName();
        }
        ASSERT_EQ(edges.size(), 5) << names.join(' ').toStdString();
        for (qsizetype i = 1; i < edges.size(); ++i)
            EXPECT_EQ(edges[i], edges[0])
                << GetParam() << " pt, edition " << edition << ": " << names[i].toStdString()
                << " against " << names[0].toStdString();
    }
    QApplication::setFont(platformFont);
}

INSTANTIATE_TEST_SUITE_P(FontSizes, PopUpColumn, testing::Range(9, 15),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "pt";
                         });

} // namespace
