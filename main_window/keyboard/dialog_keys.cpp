/*
 * Puts one event filter on the application object, where it sees the events of the widgets before
 * they do. When a dialog window is shown, it queues a call that makes the default button the
 * default and focuses it. Return or Enter on a check box or radio button in a dialog is kept from
 * that control, and the first press clicks the default button instead. Both paths find the button
 * through defaultButtonOf.
 */
#include "main_window/keyboard/dialog_keys.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace main_window {
namespace {

// The button Return presses: the one the dialog names, else the first it would pick itself.
QPushButton* defaultButtonOf(QDialog* dialog) {
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        if (QPushButton* named = box->defaultButton())
            return named;
    }
    const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
    for (QPushButton* button : buttons) {
        if (button->isDefault() && button->isVisibleTo(dialog))
            return button;
    }
    // Searched only after no button was marked as default, so a marked one wins even if an
    // autoDefault button comes before it.
    for (QPushButton* button : buttons) {
        if (button->autoDefault() && button->isVisibleTo(dialog) &&
            button->focusPolicy() != Qt::NoFocus)
            return button;
    }
    return nullptr;
}

// Releases count too, so that a check box does not get the release of a press that was kept from
// it.
bool isReturnPressOrRelease(const QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

class DialogKeys : public QObject {
public:
    explicit DialogKeys(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow())
                focusDefaultOnceShown(dialog);
            return false;
        }
        // Some themes let Return tick a check box, and it would answer a dialog's question
        // that the player meant to leave as it is.
        if (!isReturnPressOrRelease(event) ||
            (!qobject_cast<QCheckBox*>(watched) && !qobject_cast<QRadioButton*>(watched)))
            return false;
        // The cast is valid because `watched` is a check box or radio button by now. Those outside
        // a dialog keep their keys.
        auto* dialog = qobject_cast<QDialog*>(static_cast<QWidget*>(watched)->window());
        if (!dialog)
            return false;
        // Repeats of a held key and the release are swallowed without another click, and so is a
        // press for which no button is found.
        if (event->type() == QEvent::KeyPress && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
            if (QPushButton* button = defaultButtonOf(dialog))
                button->click();
        }
        return true;
    }

private:
    // A message box adds its buttons while it shows, after this event's filters ran.
    static void focusDefaultOnceShown(QDialog* dialog) {
        QMetaObject::invokeMethod(
            dialog,
            [dialog = QPointer<QDialog>(dialog)] {
                // By the time the queued call runs, the dialog may be closed or gone.
                if (!dialog || !dialog->isVisible())
                    return;
                if (QPushButton* button = defaultButtonOf(dialog)) {
                    // A button found only by its autoDefault is not the default yet.
                    button->setDefault(true);
                    button->setFocus(Qt::ActiveWindowFocusReason);
                }
            },
            Qt::QueuedConnection);
    }
};

} // namespace

void keepDialogKeysPlain() {
    static const QLatin1String name("main_window::DialogKeys");
    QCoreApplication* app = QCoreApplication::instance();
    // The object's name marks the filter as installed. Without an application nothing is
    // installed, and a later call can still do it.
    if (!app || app->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* keys = new DialogKeys(app);
    keys->setObjectName(name);
    app->installEventFilter(keys);
}

} // namespace main_window
