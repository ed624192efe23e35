/*
 * Decodes PNG files into pixmaps and gathers them into icons; a file that cannot be read gives a
 * null pixmap.
 */
#include "images.h"

#include <QImage>
#include <QImageReader>

QPixmap readPng(const QString &path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QIcon pngIcon(const QStringList &paths)
{
    QIcon icon;
    for (const QString &path : paths)
        icon.addPixmap(readPng(path));
    return icon;
}
