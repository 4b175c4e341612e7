#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace main_window {

// Renders an image among the app's resources (images/<name>.svg) at `size` logical pixels
// for a screen of `devicePixelRatio`; a null pixmap when the image is missing.
QPixmap svgPixmap(const QString& name, QSize size, qreal devicePixelRatio);

} // namespace main_window
