// Turns a PNG into the ready pixels the window shows: 8-bit red, green, blue and straight alpha,
// row by row. It runs at build time, so that the window uses the pixels in place at launch with
// no decoding, while the repository keeps only the PNGs.
#include <QFile>
#include <QImage>
#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fputs("usage: readypixels PNG RGBA\n", stderr);
        return 2;
    }
    const QImage image =
        QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGBA8888);
    if (image.isNull()) {
        std::fprintf(stderr, "readypixels: cannot read %s as an image\n", argv[1]);
        return 1;
    }
    QFile output(QString::fromLocal8Bit(argv[2]));
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "readypixels: cannot write %s\n", argv[2]);
        return 1;
    }
    const qsizetype rowBytes = qsizetype{image.width()} * 4;
    for (int row = 0; row < image.height(); ++row) {
        const auto *line = reinterpret_cast<const char *>(image.constScanLine(row));
        if (output.write(line, rowBytes) != rowBytes) {
            std::fprintf(stderr, "readypixels: cannot write %s\n", argv[2]);
            return 1;
        }
    }
    return output.flush() ? 0 : 1;
}
