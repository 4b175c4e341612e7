/*
 * Turns a Return or Enter press that reaches the given widget into a click on the focused push
 * button inside it, or else into a call of the callback. The filter is the widget's child, so it
 * and the callback go with the widget.
 */
#include "main_window/keyboard/return_key.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace main_window {
namespace {

bool isReturnPress(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

class UnusedReturn : public QObject {
public:
    UnusedReturn(QWidget* view, std::function<void()> press)
        : QObject(view), view_(view), press_(std::move(press)) {
        view->installEventFilter(this);
    }

protected:
    // Only what the focused control left unused comes up to the view.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != view_ || !isReturnPress(event))
            return false;
        // Repeats are swallowed, so holding the key acts once.
        if (static_cast<QKeyEvent*>(event)->isAutoRepeat())
            return true;
        auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
        if (button && view_->isAncestorOf(button))
            button->click();
        else
            press_();
        return true;
    }

private:
    QWidget* view_;
    std::function<void()> press_;
};

} // namespace

// `press` must hold a function, since calling an empty std::function throws.
void sendUnusedReturnTo(QWidget* view, std::function<void()> press) {
    new UnusedReturn(view, std::move(press));
}

} // namespace main_window
