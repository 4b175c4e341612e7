#include "app_shell/main_frame.h"

#include "app_shell/about/about.h"
#include "main_window/keyboard/dialog_keys.h"
#include "main_window/view_controller.h"
#include "platform/activation_token.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Long enough for a desktop to grant the focus it is going to grant.
constexpr int attentionDelayMs = 500;

} // namespace

MainFrame::MainFrame(QWidget* parent)
    : QMainWindow(parent), viewController_(new ViewController(this)) {
    main_window::keepDialogKeysPlain();
    setCentralWidget(viewController_);
    // The content has one size; the window follows it and offers no room beyond it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    QMenu* menu = menuBar()->addMenu(tr("&Der Lastor"));
    QAction* about = menu->addAction(tr("&Über Der Lastor"));
    about->setMenuRole(QAction::AboutRole);
    connect(about, &QAction::triggered, this, [this] {
        QDialog* window = aboutWindow();
        window->show();
        window->raise();
        window->activateWindow();
    });
    menu->addSeparator();
    QAction* quit = menu->addAction(tr("&Beenden"));
    // Some themes' key schemes have no Quit sequence (Qt's own on most platforms, qt6ct's);
    // Ctrl+Q is what Linux desktops quit by.
    QList<QKeySequence> quitKeys = QKeySequence::keyBindings(QKeySequence::Quit);
    if (quitKeys.isEmpty())
        quitKeys.append(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setShortcuts(quitKeys);
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, qApp, &QApplication::quit, Qt::QueuedConnection);
}

void MainFrame::bringToFront(const QByteArray& activationToken) {
    // Wayland lets a window take the focus only with a token from the one that had it.
    platform::giveActivationToken(windowHandle(), activationToken);
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    // Where the desktop refuses the focus, the window at least asks for attention.
    QTimer::singleShot(attentionDelayMs, this, [this] {
        if (!isActiveWindow())
            QApplication::alert(this);
    });
}

QDialog* MainFrame::aboutWindow() {
    if (!aboutWindow_) {
        aboutWindow_ = new QDialog(this);
        auto* layout = new QVBoxLayout(aboutWindow_);
        layout->setContentsMargins(0, 0, 0, 0);
        // The window's size is the view's own.
        layout->setSizeConstraint(QLayout::SetFixedSize);
        layout->addWidget(new About(aboutWindow_));
    }
    return aboutWindow_;
}
