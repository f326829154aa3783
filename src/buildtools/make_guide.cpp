// Writes the user guide "Guida.pdf" from the guide topics, so that the guide
// window and the printed guide always say the same.
#include "shell/GuideBook.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <guide.pdf> <cover artwork.svg> <version>\n", argv[0]);
        return 2;
    }
    QSvgRenderer cover(QString::fromLocal8Bit(argv[2]));
    if (!cover.isValid()) {
        std::fprintf(stderr, "cannot read the cover artwork %s\n", argv[2]);
        return 1;
    }
    guide::BookOptions options;
    options.version = QString::fromLocal8Bit(argv[3]);
    options.coverArt = [&cover](QPainter& p, const QRectF& r) { cover.render(&p, r); };
    const QString error = guide::writeBook(QString::fromLocal8Bit(argv[1]), options);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
