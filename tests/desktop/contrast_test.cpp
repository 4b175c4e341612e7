// Every text and frame of the real window stands out from what lies behind it, measured from the
// window's pixels: in the palette the platform gives (Qt's default, or a GTK theme when the
// test runs under one) and in a dark Fusion palette set while the window is open.

#include "app_shell/main_frame.h"
#include "main_window/drawing/palette_colours.h"
#include "main_window/view_controller.h"
#include "tests/desktop/desktop_support.h"
#include "tests/main_window/window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>

#include <gtest/gtest.h>

using main_window::contrastRatio;

namespace {

struct Measured {
    QColor background;
    QColor strongest;
    double ratio() const { return contrastRatio(background, strongest); }
};

// The most common colour in `area` is the background; the pixel that differs most from it is
// the text or line drawn on it.
Measured measure(const QImage& image, const QRect& area) {
    QHash<QRgb, int> counts;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    Measured measured{QColor(background), QColor(background)};
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (contrastRatio(QColor(it.key()), measured.background) > measured.ratio())
            measured.strongest = QColor(it.key());
    }
    return measured;
}

// What is measured, and against which threshold.
enum class Kind {
    Text,       // the widget's own rectangle holds text on one background
    ButtonText, // the text inside a button, clear of its edge and focus ring
    GroupTitle, // a group's title
    GroupFrame, // a group's frame line against the window
    ButtonEdge, // a framed button's edge against the window
    FocusRing,  // the ring of a focused button against the window
};

struct WidgetCase {
    const char* name;
    Kind kind;
    // In the About window rather than the main window.
    bool inAbout = false;
};

const WidgetCase widgetCases[] = {
    {"title", Kind::Text},
    {"subtitle", Kind::Text},
    {"variante_label", Kind::Text},
    {"aufloesung_label", Kind::Text},
    {"darstellung_label", Kind::Text},
    {"shader_label", Kind::Text},
    {"soundausgabe_label", Kind::Text},
    {"roms_label", Kind::Text},
    {"variante", Kind::ButtonText},
    {"aufloesung", Kind::ButtonText},
    {"soundausgabe", Kind::ButtonText},
    {"handbuch", Kind::ButtonText},
    {"mt32_oeffnen", Kind::ButtonText},
    {"button_starten", Kind::ButtonText},
    {"button_stoppen", Kind::ButtonText},
    {"spiel", Kind::GroupTitle},
    {"grafik", Kind::GroupTitle},
    {"sound", Kind::GroupTitle},
    {"spiel", Kind::GroupFrame},
    {"sound", Kind::GroupFrame},
    {"handbuch", Kind::ButtonEdge},
    {"mt32_oeffnen", Kind::ButtonEdge},
    {"handbuch", Kind::FocusRing},
    {"button_starten", Kind::FocusRing},
    {"button_stoppen", Kind::FocusRing},
    {"name", Kind::Text, true},
    {"version", Kind::Text, true},
    {"copyright", Kind::Text, true},
    {"cancel", Kind::ButtonText, true},
};

double threshold(Kind kind) {
    switch (kind) {
    case Kind::Text:
    case Kind::ButtonText:
    case Kind::GroupTitle:
        return 4.5;
    case Kind::GroupFrame:
    case Kind::ButtonEdge:
    case Kind::FocusRing:
        return 3.0;
    }
    return 0;
}

QRect inWindow(const QWidget* widget, const QRect& rect) {
    return QRect(widget->mapTo(widget->window(), rect.topLeft()), rect.size());
}

// The area to measure, in the window's coordinates.
QRect areaOf(QWidget* widget, Kind kind) {
    const QRect all = widget->rect();
    switch (kind) {
    case Kind::Text:
        return inWindow(widget, all);
    case Kind::ButtonText:
        // Clear of the focus ring's room, the edge and the rounding.
        return inWindow(widget, all.adjusted(8, 6, -8, -6));
    case Kind::GroupTitle: {
        auto* group = static_cast<QGroupBox*>(widget);
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        return inWindow(widget, group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                               QStyle::SC_GroupBoxLabel, group));
    }
    case Kind::GroupFrame: {
        // The left edge, halfway down: the line and the window on both sides of it.
        auto* group = static_cast<QGroupBox*>(widget);
        const int middle = group->height() / 2;
        return inWindow(widget, QRect(0, middle, 6, 1)).adjusted(-4, 0, 0, 0);
    }
    case Kind::ButtonEdge: {
        const int middle = widget->height() / 2;
        return inWindow(widget, QRect(0, middle, 5, 1));
    }
    case Kind::FocusRing: {
        const int middle = widget->height() / 2;
        return inWindow(widget, QRect(0, middle, 3, 1)).adjusted(-3, 0, 0, 0);
    }
    }
    return {};
}

QPalette darkFusionPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::AlternateBase, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
    dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    dark.setColor(QPalette::ToolTipBase, QColor(0x3a, 0x3a, 0x3a));
    dark.setColor(QPalette::ToolTipText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::PlaceholderText, QColor(0xa0, 0xa0, 0xa0));
    dark.setColor(QPalette::Light, QColor(0x4a, 0x4a, 0x4a));
    dark.setColor(QPalette::Midlight, QColor(0x40, 0x40, 0x40));
    dark.setColor(QPalette::Mid, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::Dark, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Shadow, Qt::black);
    return dark;
}

enum class Palette { Platform, DarkFusion };

class Contrast : public testing::TestWithParam<Palette> {
protected:
    void SetUp() override {
        platformPalette_ = QApplication::palette();
        if (GetParam() == Palette::DarkFusion)
            QApplication::setPalette(darkFusionPalette());
        const char* expected = std::getenv("DERLASTOR_TEST_EXPECT_DARK");
        if (GetParam() == Palette::Platform && expected) {
            // The theme under test has taken effect, or the test would measure the default.
            const bool dark = QApplication::palette().color(QPalette::Window).lightness() < 128;
            ASSERT_EQ(dark, std::string(expected) == "1")
                << QApplication::palette().color(QPalette::Window).name().toStdString();
        }
    }
    void TearDown() override { QApplication::setPalette(platformPalette_); }

    QPalette platformPalette_;
};

TEST_P(Contrast, EveryTextAndFrameStandsOut) {
    window_test::RecordingResources resources;
    MainFrame frame;
    window_test::startUp(*frame.viewController());
    frame.show();
    // Shown once its cases come, last, so that it takes no focus from the main window.
    QDialog* about = frame.aboutWindow();
    // Both session buttons: Stop is shown in its own grab below.
    QPushButton* stop = frame.viewController()->button_stoppen;
    for (const WidgetCase& c : widgetCases) {
        if (c.inAbout && !about->isVisible())
            about->show();
        QWidget* root = c.inAbout ? static_cast<QWidget*>(about) : &frame;
        auto* widget = root->findChild<QWidget*>(c.name);
        ASSERT_NE(widget, nullptr) << c.name;
        const bool showStop = widget == stop;
        if (showStop) {
            frame.viewController()->button_starten->hide();
            stop->show();
        }
        if (c.kind == Kind::FocusRing) {
            widget->window()->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(widget->window()));
            widget->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(widget->hasFocus()) << c.name;
        }
        desktop_test::settle();
        const QImage image = root->grab().toImage();
        const Measured measured = measure(image, areaOf(widget, c.kind));
        EXPECT_GE(measured.ratio(), threshold(c.kind))
            << c.name << " kind " << static_cast<int>(c.kind) << ": "
            << measured.strongest.name().toStdString() << " on "
            << measured.background.name().toStdString();
        if (c.kind == Kind::FocusRing)
            widget->clearFocus();
        if (showStop) {
            stop->hide();
            frame.viewController()->button_starten->show();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Palettes, Contrast,
                         testing::Values(Palette::Platform, Palette::DarkFusion),
                         [](const testing::TestParamInfo<Palette>& info) {
                             return info.param == Palette::Platform ? "Platform" : "DarkFusion";
                         });

} // namespace
