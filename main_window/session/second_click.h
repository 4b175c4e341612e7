#pragma once

#include <QElapsedTimer>
#include <QObject>

class QPushButton;

namespace main_window {

// Stop appears where Start was, so the second press of a double-click on Start lands on it:
// that press is no Stop. Any other press of Stop is one, however soon after Start.
class SecondClickOfStart : public QObject {
public:
    SecondClickOfStart(QPushButton* stop, const QElapsedTimer& sinceStartClicked);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QElapsedTimer& sinceStartClicked_;
};

} // namespace main_window
