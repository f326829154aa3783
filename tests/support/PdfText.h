#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// The text of a PDF file as a reader finds it: pages, and on each page the
// text lines with their boxes, in millimetres from the paper's top-left
// corner. Read with pdftotext from poppler-utils.
struct PdfText {
    struct Line {
        QString text; // words joined by one blank
        QRectF box;   // mm
    };
    struct Page {
        QSizeF size; // mm
        QList<Line> lines;
        // The first line whose text contains `needle`, or nullptr.
        const Line* find(const QString& needle) const;
        // The lines whose text starts within [x - tolerance, x + tolerance] mm.
        QList<Line> linesStartingAt(double x, double tolerance = 0.6) const;
        // The printed rows whose first piece starts at `x`: the reader splits a
        // row at its wide gaps, so each row is its pieces at the height of its
        // start, left to right, joined by one blank.
        QStringList rowsStartingAt(double x) const;
    };
    QList<Page> pages;
    QString error; // empty when the file was read

    static PdfText read(const QString& pdfPath);
};

// Where a test writes its printouts: a temporary folder, or the folder named
// by FASCIVO_KEEP_PRINTS, which keeps them for a look.
class PrintFolder {
public:
    PrintFolder();
    QString file(const QString& name) const;

private:
    std::unique_ptr<QTemporaryDir> m_temp;
    QString m_path;
};
