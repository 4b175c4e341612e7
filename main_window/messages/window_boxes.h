#pragma once

#include <QCoreApplication>
#include <QString>

class QWidget;

namespace main_window {

// The window's own boxes that are no answer to an action of the player's.
class WindowBoxes {
    Q_DECLARE_TR_FUNCTIONS(WindowBoxes)

public:
    // The Zenit-edition hint, modal; whether its check box was ticked.
    static bool zenitHintTicked(QWidget* window);
    // The settings file cannot keep the player's choices; said without blocking.
    static void settingsNotKept(QWidget* window, const QString& problem);
};

} // namespace main_window
