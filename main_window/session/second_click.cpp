/*
 * Swallows the double-click press on the stop button when it comes within the double-click
 * interval of the last click on Start.
 */
#include "main_window/session/second_click.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>

namespace main_window {

SecondClickOfStart::SecondClickOfStart(QPushButton* stop, const QElapsedTimer& sinceStartClicked)
    : QObject(stop), sinceStartClicked_(sinceStartClicked) {
    stop->installEventFilter(this);
}

bool SecondClickOfStart::eventFilter(QObject*, QEvent* event) {
    // Qt reports the second press of a double-click as MouseButtonDblClick, so ordinary presses
    // pass through.
    return event->type() == QEvent::MouseButtonDblClick && sinceStartClicked_.isValid() &&
           sinceStartClicked_.elapsed() < QApplication::doubleClickInterval();
}

} // namespace main_window
