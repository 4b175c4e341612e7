#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace main_window {

// Renders an image among the app's resources (images/<name>.svg) at `size` logical pixels
// for a screen of `devicePixelRatio`; a null pixmap when the image is missing.
QPixmap svgPixmap(const QString& name, QSize size, qreal devicePixelRatio);

// The same image as an icon, drawn only at the sizes asked for, when they are asked for: the
// window's start does not wait for sizes a platform never shows.
QIcon svgIcon(const QString& name);

} // namespace main_window
