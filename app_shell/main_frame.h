#pragma once

#include <QMainWindow>

class About;
class QDialog;
class ViewController;

// The main window around ViewController, with the menu that opens the About window.
class MainFrame : public QMainWindow {
    Q_OBJECT

public:
    explicit MainFrame(QWidget* parent = nullptr);

    ViewController* viewController() const { return viewController_; }
    // Shows the window above the others, out of the dock or taskbar if need be. On Wayland
    // `activationToken` (xdg-activation) is what lets the compositor give it the focus; where
    // the focus is refused, the window is marked as asking for attention.
    void bringToFront(const QByteArray& activationToken = {});
    // The About window, created on first use.
    QDialog* aboutWindow();

private:
    ViewController* viewController_;
    QDialog* aboutWindow_ = nullptr;
};
