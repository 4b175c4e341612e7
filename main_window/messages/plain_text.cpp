#include "main_window/messages/plain_text.h"

#include <QLabel>
#include <QMessageBox>

namespace main_window {

void plainTextOnly(QMessageBox& box) {
    box.setTextFormat(Qt::PlainText);
    // The informative text's label follows no format of the box's, and opens links.
    for (QLabel* label : box.findChildren<QLabel*>()) {
        label->setTextFormat(Qt::PlainText);
        label->setOpenExternalLinks(false);
    }
}

} // namespace main_window
