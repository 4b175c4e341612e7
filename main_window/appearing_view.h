#pragma once

#include <QShowEvent>
#include <QWidget>

// A window's content whose viewDidAppear runs each time it is shown, not only the first time.
class AppearingView : public QWidget {
public:
    using QWidget::QWidget;

    virtual void viewDidAppear() = 0;

protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        viewDidAppear();
    }
};
