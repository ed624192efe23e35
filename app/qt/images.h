#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>

// The window's own images are kept as ready pixels in the resources, uncompressed, and shown
// from there with no decoding: decoding PNG costs about a millisecond before the first paint,
// and an image read by recognising its format first offers it to every image plugin, which
// loads each plugin with its libraries. scripts/make-icon.sh writes them beside their PNGs.

// A square image from a .rgba resource; a null image when the resource is missing, compressed
// or not square.
QImage readyImage(const QString &path);

QPixmap readyPixmap(const QString &path);

// An icon drawn from ready pixels of the same picture at several sizes.
QIcon readyIcon(const QStringList &paths);
