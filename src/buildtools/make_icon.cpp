// Renders the program's icon from its SVG artwork into PNG files of the
// given sizes, for the desktops that do not draw SVG icons themselves.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <icon.svg> <output folder> <size>...\n", argv[0]);
        return 2;
    }
    QSvgRenderer artwork(QString::fromLocal8Bit(argv[1]));
    if (!artwork.isValid()) {
        std::fprintf(stderr, "cannot read the artwork %s\n", argv[1]);
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[2]);
    // Every argument from the third on is one size. Each is checked just before its own image, so
    // a bad size ends the run with code 2 after the PNGs for the earlier sizes are already
    // written.
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || size <= 0) {
            std::fprintf(stderr, "not a size: %s\n", argv[i]);
            return 2;
        }
        // The image is filled transparent first because a new QImage starts with undefined pixels,
        // and the artwork need not cover the whole square.
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        artwork.render(&painter, QRectF(0, 0, size, size));
        painter.end();
        // For a size of 48 the file is <output folder>/fascivo-48.png; a failed save exits with
        // code 1.
        const QString path = folder + QStringLiteral("/fascivo-%1.png").arg(size);
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
