#include "app_shell/app_delegate.h"

#include "app_shell/launched_app.h"
#include "app_shell/lets_move_it/lets_move_it.h"
#include "app_shell/main_frame.h"
#include "app_shell/single_instance/instance_channel.h"
#include "app_shell/single_instance/message_request.h"
#include "app_shell/startup/closed_output.h"
#include "app_shell/startup/command_line.h"
#include "app_shell/startup/deferred_icon_style.h"
#include "app_shell/startup/font_warm_up.h"
#include "app_shell/startup/missing_script.h"
#include "app_shell/startup/no_display.h"
#include "app_shell/startup/quit_signals.h"
#include "app_shell/startup/translations.h"
#include "emulator_control/command_words.h"
#include "emulator_control/script_runner.h"
#include "emulator_control/settings/settings_store.h"
#include "main_window/drawing/resource_image.h"
#include "main_window/view_controller.h"
#include "platform/system_info.h"

#include <QApplication>
#include <QFile>
#include <QScopeGuard>
#include <QTimer>

#include <optional>

AppDelegate::AppDelegate() : scriptPath(emulator_control::scriptPath()) {}

int AppDelegate::main(int argc, char** argv) {
    surviveClosedOutput();
    if (isMessageRequest(argc, argv))
        return runMessageRequest(argc, argv);
    if (const std::optional<int> answered = answerCommandLine(argc, argv))
        return *answered;
    if (const std::optional<int> refused = refuseWithoutDisplay(argc, argv))
        return *refused;
    // What every control script run inherits, set once, before the first thread starts: a
    // thread that starts a program reads the environment, and a change may move it away
    // under that thread. What differs from run to run goes to that run alone.
    // The script's way to the user (--meldung).
    qputenv("DERLASTOR_LAUNCHER", QFile::encodeName(platform::executablePath()));
    // The language of the window, for the script's messages to the player.
    qputenv("DERLASTOR_LANGUAGE", translationLanguage().toLatin1());
    FontWarmUp fonts;
    std::optional<UnreachableDisplay> displayWatch(std::in_place, argv[0]);
    QApplication app(argc, argv);
    displayWatch.reset();
    // From the start: a signal during the start-up quits once the event loop runs.
    quitOnTerminationSignals(app);
    // Qt's font database tears fontconfig down when the application ends, also on an early
    // return; the warm-up must not be loading it still.
    const auto fontsDone = qScopeGuard([&fonts] { fonts.wait(); });
    QApplication::setStyle(new DeferredIconStyle);
    QApplication::setApplicationName(QStringLiteral("Der Lastor"));
    QApplication::setDesktopFileName(QStringLiteral("de.derlastor.DerLastor"));
    installTranslations(app);
    QApplication::setWindowIcon(main_window::resourceIcon(QStringLiteral("derlastor")));

    InstanceChannel channel;
    if (!channel.claim())
        return 0;
    // "initial" runs while the fonts load and the window is being built, and Start waits for
    // it. Not when the Zenit hint is asked for: the script must wait for the hint's answer.
    std::unique_ptr<emulator_control::ScriptRun> initial;
    if (!emulator_control::scriptPath().isEmpty() &&
        !emulator_control::SettingsStore::standard().boolForKey(
            QStringLiteral("ShouldShowAlert"))) {
        initial = std::make_unique<emulator_control::ScriptRun>();
        initial->start(emulator_control::scriptPath(), {emulator_control::word::initial});
    }
    // Before the first text is measured.
    fonts.wait();
    if (!ensureControlScript())
        return 1;
    LaunchedApp launched(app, std::move(initial));
    QObject::connect(
        &channel, &InstanceChannel::frontRequested, &launched.frame,
        [&frame = launched.frame](const QByteArray& token) { frame.bringToFront(token); });
    QObject::connect(
        &channel, &InstanceChannel::messageRequested, &launched.frame,
        [&frame = launched.frame](const QString& text) { showScriptMessage(text, &frame); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &channel,
                     [&channel] { channel.windowGone(); });
    channel.serve();
    mainLoopBegins();
    return QApplication::exec();
}

void AppDelegate::attach(QApplication& app) {
    app.setQuitOnLastWindowClosed(applicationShouldTerminateAfterLastWindowClosed());
    connect(&app, &QCoreApplication::aboutToQuit, this, &AppDelegate::applicationWillTerminate);
    QTimer::singleShot(0, this, &AppDelegate::applicationDidFinishLaunching);
}

void AppDelegate::applicationDidFinishLaunching() {
    LetsMoveIt().ToApps();
    emulator_control::SettingsStore::standard().setObject(isAppleSilicon() ? QStringLiteral("arm")
                                                                           : QStringLiteral("x86"),
                                                          QStringLiteral("Architektur"));
}

// Bounded, so the launcher ends within about two seconds whatever the script does: "stoppen"
// gets its emulator's TERM out at once and waits for it, and an emulator still ending when
// the script is cut short has had its signal. With the window gone, the script's messages go
// to its log only, for this run and any the window starts from now on.
void AppDelegate::applicationWillTerminate() {
    constexpr int stopMs = 1000;
    constexpr int graceMs = 200;
    emulator_control::ScriptRun run;
    if (run.start(scriptPath, {emulator_control::word::stoppen},
                  {QStringLiteral("DERLASTOR_MESSAGES=log")}) &&
        !run.wait(stopMs))
        run.end(graceMs);
}

bool AppDelegate::isAppleSilicon() {
    return isAppleSiliconMachine(platform::machineName());
}

bool AppDelegate::isAppleSiliconMachine(const QString& machineName) {
    return machineName.startsWith(QLatin1String("arm"), Qt::CaseSensitive) ||
           machineName.contains(QLatin1String("Apple"), Qt::CaseSensitive);
}

void AppDelegate::syncShellExec(const QString& path, const QStringList& args) const {
    emulator_control::syncShellExec(path, args);
}
