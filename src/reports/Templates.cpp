/*
 * Builds the report templates of the card sheets and of the list printout, plus the texts that
 * fill them. A card sheet is a single overlay band with a title bar, one boxed row per archive
 * print row (label and memo), a separator and a footer. The list template has a title band, a
 * splittable data band and a footer. fillListReport then sizes the data text and its band to the
 * number of lines.
 */
#include "Templates.h"

#include "archives/ArchiveDefinition.h"

namespace report {

namespace {

// Turns UTF-8 literals into QStrings so accented labels keep their characters.
QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The archive's print rows, in their order; each memo bears its field's control name.
QList<CardRow> rowsOf(const archives::ArchiveDefinition& archive)
{
    QList<CardRow> rows;
    for (const archives::FieldRow* r : archive.printRows())
        rows.append({s(r->print.label), r->name(), r->print.labelWidth});
    return rows;
}

const QColor kLightSteelBlue(0xB0, 0xC4, 0xDE);
const QColor kGold(0xFF, 0xD7, 0x00);
const QColor kSlateGray(0x70, 0x80, 0x90);

Style arial(double pointSize, Qt::Alignment horizontal)
{
    Style style;
    style.fontFamily = QStringLiteral("Arial");
    style.pointSize = pointSize;
    // Text from these styles is centred vertically in its box.
    style.alignment = horizontal | Qt::AlignVCenter;
    return style;
}

Style box(const QColor& fill)
{
    Style style;
    style.fill = fill;
    // An invalid fill gives an outlined box with nothing inside.
    style.outline = Qt::black;
    return style;
}

QRectF mmRect(double x, double y, double width, double height)
{
    return {mm(x), mm(y), mm(width), mm(height)};
}

} // namespace

const CardSheet& registerSheet()
{
    // Function-local static: built once, on the first call, from the archive's print rows.
    static const CardSheet sheet{s("Scheda Protocollo"), s("SCHEDA PROTOCOLLO DOCUMENTO"),
                                 rowsOf(archives::mailRegister())};
    return sheet;
}

const CardSheet& deedsSheet()
{
    static const CardSheet sheet{s("Scheda Atto"), s("SCHEDA RIASSUNTIVA DELL'ATTO O SCRITTURA"),
                                 rowsOf(archives::deeds())};
    return sheet;
}

const CardSheet& documentsSheet()
{
    static const CardSheet sheet{s("Scheda Documento"), s("SCHEDA RIASSUNTIVA DEL DOCUMENTO"),
                                 rowsOf(archives::documents())};
    return sheet;
}

std::unique_ptr<Report> cardTemplate(const CardSheet& sheet)
{
    auto report = std::make_unique<Report>(sheet.reportName);
    Page& page = report->addPage(QStringLiteral("Page1"), QPageLayout::Portrait);
    // One overlay band as tall as the printable area holds the whole card, placed from the top of
    // the printable area.
    Band& band = page.addBand(Band::Kind::Overlay, QStringLiteral("Scheda"), page.printableSize().height());

    band.addRectangle(QStringLiteral("shpTitolo"), mmRect(1, 1, 188, 5.8), box(kLightSteelBlue));
    band.addText(kCardTitle, mmRect(2, 2, 185.8, 4.2), arial(9, Qt::AlignHCenter), sheet.title);

    const int n = static_cast<int>(sheet.rows.size());
    for (int i = 0; i < n; ++i) {
        const CardRow& r = sheet.rows.at(i);
        // Rows sit 5 mm apart from 7 mm down, and each box is 4.6 mm tall, leaving a 0.4 mm gap.
        // Row index 0 gets number "01".
        const double y = 7 + 5.0 * i;
        const QString number = QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        band.addRectangle(QStringLiteral("shpRiga") + number, mmRect(1, y, 188, 4.6), box(QColor()));
        band.addText(QStringLiteral("lblRiga") + number, mmRect(2, y + 0.5, r.labelWidth, 3.5),
                     arial(7, Qt::AlignLeft), r.label);
        // The memo is named by the row's memo, so printCard finds it by that name. Expressions are
        // off because it shows user data.
        band.addText(r.memo, mmRect(44, y + 0.5, 144, 3.5), arial(7, Qt::AlignLeft)).expressions = false;
    }
    Style line;
    line.outline = Qt::black;
    // Runs from the first row's top to the last box's bottom. Example: n=3 gives 7 mm to 21.6 mm.
    band.addLine(QStringLiteral("linSeparatore"), QLineF(mm(42), mm(7), mm(42), mm(7 + 5.0 * n - 0.4)), line);

    // One millimetre below the last row's pitch. Example: n=3 puts it at 23 mm.
    const double footer = 7 + 5.0 * n + 1;
    band.addRectangle(QStringLiteral("shpCalce"), mmRect(1, footer, 188, 5.8), box(kGold));
    // This placeholder is replaced by cardFooterText in printCard.
    band.addText(kCardFooter, mmRect(2, footer + 1, 185.8, 4.2), arial(8, Qt::AlignHCenter),
                 QStringLiteral("Data e ora stampa"));
    return report;
}

QString cardFooterText(const QDateTime& now)
{
    return QStringLiteral("Stampa eseguita in data ") + dateExpression(now.date()) +
           QStringLiteral(" alle ore ") + now.time().toString(QStringLiteral("HH:mm:ss"));
}

QString registerFormatText(const QString& format, const QString& pages)
{
    return format + QStringLiteral("  -  N. pagine: ") + pages;
}

std::unique_ptr<Report> listTemplate()
{
    auto report = std::make_unique<Report>(QStringLiteral("Riepilogo dati"));
    Page& page = report->addPage(QStringLiteral("Page"), QPageLayout::Landscape);

    Style bar;
    bar.fontFamily = QStringLiteral("Verdana");
    bar.bold = true;
    bar.colour = Qt::white;
    bar.fill = kSlateGray;
    bar.alignment = Qt::AlignHCenter | Qt::AlignVCenter;

    Band& title = page.addBand(Band::Kind::ReportTitle, QStringLiteral("ReportTitle"), mm(8));
    bar.pointSize = 9;
    title.addText(QStringLiteral("txtTitolo"), mmRect(2, 1, 273, 5), bar, QStringLiteral("Riepilogo"));

    Band& data = page.addBand(Band::Kind::MasterData, QStringLiteral("MasterData"), mm(28));
    data.allowSplit = true;
    Style lines;
    lines.fontFamily = QStringLiteral("Courier New");
    lines.pointSize = 8;
    lines.lineHeight = kListLineHeight;
    lines.alignment = Qt::AlignLeft | Qt::AlignTop;
    data.addText(QStringLiteral("txtRiepilogo"), mmRect(3, 0, 273, 27), lines).expressions = false;

    Band& footer = page.addBand(Band::Kind::Footer, QStringLiteral("Footer"), mm(8));
    bar.pointSize = 8;
    // Here expressions stay on, so [DATE] becomes the build date.
    footer.addText(QStringLiteral("txtPagina"), mmRect(3, 2, 272, 5), bar,
                   QStringLiteral("Stampa eseguita in data [DATE]"));
    return report;
}

// Expects a report from listTemplate, because the objects found by name are used without a null
// check.
void fillListReport(Report& report, const QString& title, const QStringList& lines)
{
    report.findText(QStringLiteral("txtTitolo"))->setText(title);
    TextObject* text = report.findText(QStringLiteral("txtRiepilogo"));
    text->clearLines();
    for (const QString& line : lines)
        text->addLine(line);
    // The text grows to hold every line. For example, 40 lines give 40 × kListLineHeight. The band
    // adds kListBandExtra and splits across pages when it is taller than one.
    text->setHeight(static_cast<double>(text->lines().size()) * kListLineHeight);
    report.findBand(QStringLiteral("MasterData"))->setHeight(text->height() + kListBandExtra);
}

} // namespace report
