// Turns a PNG into the ready pixels the window shows: 8-bit red, green, blue and straight alpha,
// row by row. It runs at build time, so that the window uses the pixels in place at launch with
// no decoding, while the repository keeps only the PNGs.
#include <QFile>
#include <QImage>
#include <cstdio>

namespace {

// The build stops on the status; the line says why, where standard error can still say it.
int fail(const char *what, const char *path)
{
    static_cast<void>(std::fprintf(stderr, "readypixels: %s %s\n", what, path));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3)
        return fail("usage: readypixels PNG RGBA, not", argc > 0 ? argv[0] : "");
    const QImage image =
        QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGBA8888);
    if (image.isNull())
        return fail("cannot read as an image:", argv[1]);
    QFile output(QString::fromLocal8Bit(argv[2]));
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail("cannot write", argv[2]);
    const qsizetype rowBytes = qsizetype{image.width()} * 4;
    for (int row = 0; row < image.height(); ++row) {
        const auto *line = reinterpret_cast<const char *>(image.constScanLine(row));
        if (output.write(line, rowBytes) != rowBytes)
            return fail("cannot write", argv[2]);
    }
    if (!output.flush())
        return fail("cannot write", argv[2]);
    return 0;
}
