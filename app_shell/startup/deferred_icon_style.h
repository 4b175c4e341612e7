#pragma once

#include <QProxyStyle>

// The application's style. The menu bar's overflow icon is read once it is drawn, which is
// rarely: reading it while the window is built loads every image format plug-in.
class DeferredIconStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
