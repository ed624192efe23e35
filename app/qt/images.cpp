/*
 * Wraps raw pixels from the resources as images, pixmaps and icons, working out each picture's
 * size from its byte count alone.
 */
#include "images.h"

#include <QResource>
#include <cmath>

namespace {

constexpr int bytesPerPixel = 4;

} // namespace

QImage readyImage(const QString &path)
{
    const QResource resource(path);
    const qint64 bytes = resource.size();
    // 1024 bytes make 256 pixels, so side 16; 1000 bytes also round to 16, but 16 * 16 * 4 is not
    // 1000, so they are refused.
    const auto side = static_cast<int>(std::lround(std::sqrt(double(bytes) / bytesPerPixel)));
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression ||
        qint64{side} * side * bytesPerPixel != bytes || side == 0)
        return {};
    // The image borrows the resource's bytes without copying them.
    return QImage(resource.data(), side, side, qsizetype{side} * bytesPerPixel,
                  QImage::Format_RGBA8888);
}

QPixmap readyPixmap(const QString &path)
{
    return QPixmap::fromImage(readyImage(path));
}

QIcon readyIcon(const QStringList &paths)
{
    QIcon icon;
    for (const QString &path : paths)
        icon.addPixmap(readyPixmap(path));
    return icon;
}
