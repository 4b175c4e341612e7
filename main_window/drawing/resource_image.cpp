#include "main_window/drawing/resource_image.h"

#include "platform/bundle.h"

#include <QIconEngine>
#include <QImageReader>
#include <QPainter>

#include <map>
#include <set>

namespace main_window {

namespace {

QString imagePath(const QString& name) {
    return platform::Bundle::main().pathForResource(name, QStringLiteral("png"),
                                                    QStringLiteral("images"));
}

// Qt's built-in PNG reader alone: left to guess the format, the reader would first load every
// image format plugin there is, the SVG one and its library among them.
QPixmap readPng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

// An icon drawn at a few sides, each read on first use: the smallest side that covers the size
// asked for, else the largest.
class SidesIconEngine : public QIconEngine {
public:
    explicit SidesIconEngine(std::map<int, QString> files) : files_(std::move(files)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        readFor(rect.size() * ratio).paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return readFor(size).pixmap(size, 1.0, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = fileFor(size)->first;
        return QSize(side, side).boundedTo(size);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const auto& [side, path] : files_)
            sizes.append(QSize(side, side));
        return sizes;
    }
    bool isNull() override { return false; }
    QIconEngine* clone() const override { return new SidesIconEngine(*this); }

private:
    SidesIconEngine(const SidesIconEngine&) = default;

    std::map<int, QString>::const_iterator fileFor(const QSize& size) const {
        const auto file = files_.lower_bound(std::max(size.width(), size.height()));
        return file == files_.end() ? std::prev(file) : file;
    }
    const QIcon& readFor(const QSize& size) {
        const auto file = fileFor(size);
        if (readSides_.insert(file->first).second)
            icon_.addPixmap(readPng(file->second));
        return icon_;
    }

    std::map<int, QString> files_;
    std::set<int> readSides_;
    QIcon icon_;
};

} // namespace

QPixmap resourcePixmap(const QString& name, qreal devicePixelRatio) {
    // Drawn at 1x and 2x: a screen in between gets the nearer one, a denser one the 2x scaled.
    const int scale = devicePixelRatio >= 1.5 ? 2 : 1;
    const QString path = imagePath(scale == 2 ? name + QStringLiteral("@2x") : name);
    if (path.isEmpty())
        return {};
    QPixmap pixmap = readPng(path);
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

QIcon resourceIcon(const QString& name) {
    std::map<int, QString> files;
    for (const int side : {DERLASTOR_ICON_SIDES}) {
        const QString path = imagePath(name + '_' + QString::number(side));
        if (!path.isEmpty())
            files.emplace(side, path);
    }
    return files.empty() ? QIcon() : QIcon(new SidesIconEngine(std::move(files)));
}

} // namespace main_window
