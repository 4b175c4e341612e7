/*
 * Ends the launcher with one line on standard error and status 1 when there is no display to use.
 * refuseWithoutDisplay covers the case where neither variable is set, before the real application
 * is built. UnreachableDisplay covers a named display that fails: it swaps in holdMessage, which
 * queues Qt's messages until a fatal one ends the process or the destructor replays them. The
 * handler is a plain function, so its state lives at file scope under heldMutex.
 */
#include "app_shell/startup/no_display.h"

#include "app_shell/startup/translations.h"
#include "platform/system_info.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

QString programName(const char* argv0) {
    return QFileInfo(QString::fromLocal8Bit(argv0)).fileName();
}

void sayOnStandardError(const QString& line) {
    const QByteArray bytes = line.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, bytes.size(), stderr);
}

// The three pointers are kept as they come, without copying their strings, so those must last
// until the replay.
struct HeldMessage {
    QtMsgType type;
    const char* file;
    int line;
    const char* function;
    const char* category;
    QString text;
};

// Of the one UnreachableDisplay; the font warm-up's thread may log meanwhile.
std::mutex heldMutex;
QtMessageHandler previousHandler = nullptr;
std::vector<HeldMessage> held;
QString heldName;

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    std::lock_guard lock(heldMutex);
    // Qt aborts once a handler returns from a fatal message, so that branch must end the process
    // itself.
    if (type != QtFatalMsg) {
        held.push_back(
            {type, context.file, context.line, context.function, context.category, text});
        return;
    }
    // With DISPLAY=:7 and WAYLAND_DISPLAY empty, the line names "DISPLAY=:7"; with both set they
    // are joined by a comma.
    QStringList named;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (const QByteArray value = qgetenv(name); !value.isEmpty())
            named.append(QString::fromLatin1(name) + '=' + QString::fromLocal8Bit(value));
    }
    sayOnStandardError(
        translatedWithoutApplication(
            "NoDisplay", QT_TRANSLATE_NOOP("NoDisplay", "%1: Kein Bildschirm: %2 ist nicht "
                                                        "erreichbar. Starten Sie Der Lastor in "
                                                        "einer grafischen Sitzung.\n"))
            .arg(heldName, named.join(QStringLiteral(", "))));
    // Skips static destructors and exit handlers, as heldMutex is still locked here and another
    // thread may be running.
    std::_Exit(1);
}

} // namespace

UnreachableDisplay::UnreachableDisplay(const char* argv0) {
    std::lock_guard lock(heldMutex);
    heldName = programName(argv0);
    previousHandler = qInstallMessageHandler(holdMessage);
}

UnreachableDisplay::~UnreachableDisplay() {
    std::lock_guard lock(heldMutex);
    // Put back before the replay, so that what is said below does not come back to holdMessage,
    // which would wait for the mutex held here.
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage& message : held) {
        const QMessageLogContext context(message.file, message.line, message.function,
                                         message.category);
        if (previousHandler)
            previousHandler(message.type, context, message.text);
        else
            qt_message_output(message.type, context, message.text);
    }
    held.clear();
}

std::optional<int> refuseWithoutDisplay(int argc, char** argv) {
    if (!platform::needsDisplayServer(argc, argv) || !qgetenv("DISPLAY").isEmpty() ||
        !qgetenv("WAYLAND_DISPLAY").isEmpty())
        return std::nullopt;
    // Only for the translations.
    int coreArgc = 1;
    // A count of 1 shows Qt the program name alone; Qt keeps a reference to the count, so it is
    // declared before the application.
    QCoreApplication app(coreArgc, argv);
    installTranslations(app);
    const QString name = programName(argv[0]);
    const QString line = QCoreApplication::translate(
                             "NoDisplay", "%1: Kein Bildschirm: Weder DISPLAY noch "
                                          "WAYLAND_DISPLAY ist gesetzt. Starten Sie Der Lastor "
                                          "in einer grafischen Sitzung.\n")
                             .arg(name);
    sayOnStandardError(line);
    return 1;
}
