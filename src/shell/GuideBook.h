#pragma once

#include "GuideTopics.h"

#include <QList>
#include <QString>

#include <functional>

class QPainter;
class QRectF;

// The printed user guide, made from the same topics as the guide window: a
// title page, the contents, then one chapter for the overview and one for
// each archive with its summary and export topics.
namespace guide {

struct Chapter {
    QString heading;
    QList<const Topic*> sections; // a chapter of one topic has no section headings
};

// The chapters in print order.
QList<Chapter> bookChapters();

// Where the overview turns to a new subject: the heading printed before its
// paragraph `first` (0-based).
struct Subheading {
    int first;
    QString heading;
};
QList<Subheading> overviewSubheadings();

struct BookOptions {
    QString version;
    // Draws the artwork of the title page into the given rectangle; optional.
    std::function<void(QPainter&, const QRectF&)> coverArt;
};

// The running header of the chapter pages and the footer of every numbered
// page.
QString runningHeader();
QString pageFooter(int page, int pageCount);

// Writes the guide to `path` as PDF. Returns an error text, empty on success.
QString writeBook(const QString& path, const BookOptions& options);

} // namespace guide
