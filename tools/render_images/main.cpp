// render_images SVG PNG WIDTHxHEIGHT: draws SVG, scaled to WIDTH x HEIGHT pixels, into PNG.

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv) {
    // Text in an image needs the fonts of a GUI application, but never a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt looks up a runtime folder, unused here, and warns for every image when a build runs
    // without one.
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("^([1-9][0-9]{0,3})x([1-9][0-9]{0,3})$"))
            .match(args.value(3));
    if (args.size() != 4 || !size.hasMatch()) {
        std::fprintf(stderr, "usage: render_images SVG PNG WIDTHxHEIGHT\n");
        return 2;
    }
    QSvgRenderer renderer(args[1]);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "render_images: cannot read %s as SVG\n", qPrintable(args[1]));
        return 1;
    }
    QImage image(size.captured(1).toInt(), size.captured(2).toInt(),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    // Written whole or not at all, so a failed run leaves no picture that looks up to date.
    QSaveFile file(args[2]);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
        std::fprintf(stderr, "render_images: cannot write %s\n", qPrintable(args[2]));
        return 1;
    }
    return 0;
}
