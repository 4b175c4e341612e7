#include "app_shell/single_instance/message_request.h"

#include "app_shell/single_instance/instance_channel.h"
#include "main_window/messages/plain_text.h"
#include "main_window/messages/printed_line.h"
#include "platform/system_info.h"

#include <QApplication>
#include <QMessageBox>

#include <cstring>

#include <unistd.h>

namespace {

constexpr char option[] = "--meldung";
// The running launcher may be busy with a control script run for a while.
constexpr int answerMs = 30000;

QMessageBox* messageBox(const QString& text, QWidget* parent) {
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Der Lastor"),
                                InstanceChannel::shortened(text), QMessageBox::Ok, parent);
    // Paths and the emulator's output come this way.
    main_window::plainTextOnly(*box);
    box->setAttribute(Qt::WA_DeleteOnClose);
    return box;
}

// Qt ends a process that finds no display with an abort; this one just leaves.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type == QtFatalMsg)
        _exit(1);
}

} // namespace

bool isMessageRequest(int argc, char** argv) {
    return argc >= 2 && std::strcmp(argv[1], option) == 0;
}

int runMessageRequest(int argc, char** argv) {
    const QString text = argc >= 3 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (InstanceChannel::showMessage(text, answerMs))
        return 0;
    if (!platform::displayPossible())
        return 1;
    qInstallMessageHandler(quietMessages);
    // The text is no option for Qt, whatever it starts with.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Der Lastor"));
    main_window::printLine(text);
    messageBox(text, nullptr)->exec();
    return 0;
}

void showScriptMessage(const QString& text, QWidget* parent) {
    main_window::printLine(text);
    QMessageBox* box = messageBox(text, parent);
    box->setWindowModality(Qt::NonModal);
    box->show();
}
