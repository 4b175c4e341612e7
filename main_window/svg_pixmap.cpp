/*
 * Looks up an SVG among the app's resources and gives it either as a pixmap drawn at once or as an
 * icon made from its path; a missing file gives a null result in both cases.
 */
#include "main_window/svg_pixmap.h"

#include "platform/bundle.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace main_window {

QPixmap svgPixmap(const QString& name, QSize size, qreal devicePixelRatio) {
    const QString path = platform::Bundle::main().pathForResource(name, QStringLiteral("svg"),
                                                                  QStringLiteral("images"));
    QSvgRenderer renderer(path);
    if (path.isEmpty() || !renderer.isValid())
        return {};
    QImage image(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, which would show wherever the drawing is transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    // Set after drawing: 24x24 at a ratio of 2 is painted as 48x48 pixels, then counts as 24x24
    // logical ones.
    image.setDevicePixelRatio(devicePixelRatio);
    return QPixmap::fromImage(image);
}

QIcon svgIcon(const QString& name) {
    const QString path = platform::Bundle::main().pathForResource(name, QStringLiteral("svg"),
                                                                  QStringLiteral("images"));
    return path.isEmpty() ? QIcon() : QIcon(path);
}

} // namespace main_window
