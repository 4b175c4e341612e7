#pragma once

#include <QCoreApplication>
#include <QString>

#include <functional>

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
    // settingsNotKept for a problem met on any thread: the box opens on the window's thread,
    // while the window lives.
    static std::function<void(const QString&)> settingsNotKeptLater(QWidget* window);
};

} // namespace main_window
