#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace main_window {

// An image among the app's resources, drawn at build time at the size the window shows it
// (images/<name>.png) and at twice that (images/<name>@2x.png): the one for a screen of
// `devicePixelRatio`. A null pixmap when the image is missing.
QPixmap resourcePixmap(const QString& name, qreal devicePixelRatio);

// The same image as an icon, from images/<name>_<side>.png at each side drawn; a side is read
// only when a platform asks for a size it fits best.
QIcon resourceIcon(const QString& name);

} // namespace main_window
