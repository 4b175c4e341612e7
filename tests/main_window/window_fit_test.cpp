// The resolution pop-up tells, before the start, which window the game gets on this screen: the
// size the control script makes of the choice, by the script's own rule.

#include "main_window/settings/window_fit.h"
#include "main_window/view_controller.h"
#include "tests/main_window/window_fixture.h"
#include "tests/support/temp_home.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

// The window the real control script makes of `chosen` on a screen with `room`.
QString scriptWindow(QSize chosen, QSize room) {
    QProcess bash;
    bash.setProcessEnvironment([&] {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DERLASTOR_SCREEN",
                   QStringLiteral("%1x%2").arg(room.width()).arg(room.height()));
        return env;
    }());
    bash.start("/bin/bash",
               {"-c",
                "set -u; lib=$1; load() { . \"$lib/$1.sh\"; }; log() { :; }; . \"$lib/config.sh\";"
                " window_size=$2; fit_window_size; echo \"$emulator_window\"",
                "bash", test_support::sourceDir() + "/resources/script/lib",
                QStringLiteral("%1x%2").arg(chosen.width()).arg(chosen.height())});
    if (!bash.waitForFinished(60000))
        return {};
    return QString::fromUtf8(bash.readAllStandardOutput()).trimmed();
}

TEST(WindowFit, TheWindowSaysWhatTheScriptMakesOfEachSize) {
    const QSize sizes[] = {{640, 480}, {960, 720}, {1280, 960}, {1600, 1200}};
    const QSize rooms[] = {{1920, 1080}, {1920, 1050}, {1366, 728}, {1280, 800},
                           {3840, 2160}, {800, 600},   {1024, 768}, {1296, 1040},
                           {1295, 1040}, {1296, 1039}, {200, 150}};
    for (const QSize room : rooms) {
        for (const QSize size : sizes) {
            const std::optional<QSize> fitted = main_window::fittedWindowSize(size, room);
            const QSize expected = fitted.value_or(size);
            EXPECT_EQ(scriptWindow(size, room),
                      QStringLiteral("%1x%2").arg(expected.width()).arg(expected.height()))
                << size.width() << "x" << size.height() << " on " << room.width() << "x"
                << room.height();
        }
    }
}

// Each size that the script makes smaller on this screen says so, with what the game gets.
TEST(WindowFit, ThePopUpMarksTheSizesThatDoNotFit) {
    window_test::RecordingResources resources;
    ViewController view;
    view.viewDidLoad();
    view.show();
    QComboBox* popUp = view.aufloesung;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize room = screen->availableGeometry().size() * screen->devicePixelRatio();
    const QStringList captions{"640 × 480", "960 × 720", "1280 × 960", "1600 × 1200"};
    ASSERT_EQ(popUp->count(), captions.size());
    int marked = 0;
    for (int i = 0; i < captions.size(); ++i) {
        const QStringList wh = QString(captions[i]).remove(' ').split(u'×');
        const QString game = scriptWindow({wh[0].toInt(), wh[1].toInt()}, room);
        const bool fits = game == wh.join('x');
        marked += fits ? 0 : 1;
        EXPECT_EQ(popUp->itemText(i), fits ? captions[i]
                                           : captions[i] + " (zu groß, das Spiel erhält " +
                                                 QString(game).replace('x', " × ") + ")");
        // The stored values stay the choices' own.
        EXPECT_EQ(popUp->itemData(i).toString(), QString::number(i));
    }
    // The offscreen screen is smaller than the largest sizes.
    EXPECT_GE(marked, 1);
}

} // namespace
