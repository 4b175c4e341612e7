#pragma once

#include "main_window/appearing_view.h"

#include <QLabel>
#include <QString>

#include <memory>
#include <optional>

namespace Ui {
class About;
}

// The About window's content: version, credits with the current year, a button to close.
// It lies in a window when it has a host window around it (see MainFrame); shown on its
// own it still fills in its fields but leaves titles alone.
class About : public AppearingView {
    Q_OBJECT

public:
    explicit About(QWidget* parent = nullptr);
    ~About() override;

    QLabel* copyright = nullptr;
    QLabel* version = nullptr;
    const std::optional<QString> appVersion;

    void viewDidAppear() override;

    static QString creditsText(const QString& year);
    static QString versionText(const std::optional<QString>& appVersion);

public slots:
    void cancel_(QObject* sender);

protected:
    void changeEvent(QEvent* event) override;

private:
    bool liesInWindow() const { return window() != this; }
    void followPalette();

    std::unique_ptr<Ui::About> ui_;
};
