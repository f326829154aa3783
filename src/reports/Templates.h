#pragma once

#include "Report.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// The report templates of the program: the one-page card sheets of the three
// archives and the list report of the search screens and pending lists.
namespace report {

// One field row of a card sheet: the fixed label and the memo that receives
// the value. The memo bears the name of the card screen's edit it is filled
// from.
struct CardRow {
    QString label;
    QString memo;
    double labelWidth = 37.8; // mm
};

struct CardSheet {
    QString reportName;
    QString title;
    QList<CardRow> rows;
};

const CardSheet& registerSheet();
const CardSheet& deedsSheet();
const CardSheet& documentsSheet();

// A4 portrait, 10 mm margins: the title bar, one framed row per field with
// its label and value, the line between labels and values, and the footer
// bar `txtCalce`. Every object stands on the page band "Scheda".
std::unique_ptr<Report> cardTemplate(const CardSheet& sheet);

// The names of the objects that the card template adds around the rows.
inline const QString kCardTitle = QStringLiteral("titArcataSup");
inline const QString kCardFooter = QStringLiteral("txtCalce");

// The footer of a card sheet at the moment of printing.
QString cardFooterText(const QDateTime& now);
// Row 10 of the register sheet: format and page count, both trimmed.
QString registerFormatText(const QString& format, const QString& pages);

// The list report "Riepilogo dati": A4 landscape, the title bar once at the
// top, the lines in a master data band that continues over as many pages as
// it needs, the footer with the date of printing after the last line.
std::unique_ptr<Report> listTemplate();

// The height of one list line and what the band adds below the lines, in units.
constexpr double kListLineHeight = 12.822;
constexpr double kListBandExtra = 10;

// Puts the title and the lines into a list template, sizing the text object
// and its band to the lines. Earlier lines are dropped first.
void fillListReport(Report& report, const QString& title, const QStringList& lines);

} // namespace report
