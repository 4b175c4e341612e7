/*
 * Opens the file through Qt's desktop services; a refusal reaches the caller from the event loop,
 * not during the call.
 */
#include "platform/desktop_open.h"

#include <QDesktopServices>
#include <QTimer>
#include <QUrl>

namespace platform {

void openWithDesktop(const QString& path, QObject* context, std::function<void()> notOpened) {
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        QTimer::singleShot(0, context, std::move(notOpened));
}

} // namespace platform
