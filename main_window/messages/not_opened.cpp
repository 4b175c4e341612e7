/*
 * Shows a modal warning and returns once the player has closed it; a path in `what` is not read as
 * markup.
 */
#include "main_window/messages/not_opened.h"

#include <QMessageBox>

namespace main_window {

void tellNotOpened(QWidget* window, const QString& what, const QString& todo) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Der Lastor"), what, QMessageBox::Ok,
                    window);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(todo);
    box.exec();
}

} // namespace main_window
