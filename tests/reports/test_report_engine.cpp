/*
 * Tests the report engine by building card sheets and list reports from their templates, preparing
 * them at a fixed time, and checking where each object lands on the built pages and how it is
 * styled. The helpers turn placed objects into millimetre boxes relative to the page margins,
 * compare them within a tolerance, and dump whole builds to text so two builds can be compared.
 * Each test follows the same order: fill the template, call prepare with a time, then read
 * preparedPages or paint. The last tests paint to a QPdfWriter and read the PDF back with PdfText
 * to check page count, size, page ranges and clipping.
 */
#include "PdfText.h"

#include "reports/Report.h"
#include "reports/Templates.h"

#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

using namespace report;

namespace {

// Fixed build time, so every date the reports print is predictable. The list footer, for example,
// reads "12/12/2026".
const QDateTime kNow(QDate(2026, 12, 12), QTime(10, 30, 15));
// Default tolerance for near, in millimetres. It absorbs rounding from the conversions between
// units.
constexpr double kTolerance = 0.01; // mm

// Millimetres inside the page margins of a placed object.
QRectF inside(const BuiltPage& page, const PlacedObject& o)
{
    // Gives the box relative to the printable area. This is why the card rows start at x = 1
    // rather than 11, and why the line checks below subtract the 10 mm margin by hand.
    return o.insideMm(page.margins);
}

bool near(double a, double b, double tolerance = kTolerance)
{
    // The test is inclusive, so a difference exactly equal to the tolerance still counts as equal.
    return qAbs(a - b) <= tolerance;
}

QString describe(const QRectF& r)
{
    // Used both in failure messages and in dump, so a mismatch prints the rectangle in the same
    // form the comparison used.
    return QStringLiteral("(%1, %2) %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Checks all four values in one assertion and prints the actual rectangle on failure. The actual
// argument is evaluated up to five times, so pass an expression with no side effects.
#define COMPARE_RECT(actual, ex, ey, ew, eh)                                                                 \
    QVERIFY2(near((actual).x(), ex) && near((actual).y(), ey) && near((actual).width(), ew) &&               \
                 near((actual).height(), eh),                                                                \
             qPrintable(describe(actual)))

// Everything a built page shows, as text, to compare two builds.
QString dump(const QList<BuiltPage>& pages)
{
    // Pages and objects are written in build order. Two builds therefore match only if they place
    // the same objects, in the same order, with the same rectangles and lines.
    QString out;
    for (const BuiltPage& page : pages) {
        out += QStringLiteral("page %1x%2\n").arg(page.paperSize.width()).arg(page.paperSize.height());
        for (const PlacedObject& o : page.objects)
            out +=
                o.name + QLatin1Char(' ') + describe(o.rect) + QLatin1Char(' ') + o.lines.join(u'|') + u'\n';
    }
    return out;
}

// Numbers are zero-padded to four digits: i = 7 gives "Prot. n. 0007". Each line is unique and
// easy to find in PDF text. An n of zero or less gives an empty list.
QStringList numberedLines(int n)
{
    QStringList lines;
    for (int i = 1; i <= n; ++i)
        lines.append(QStringLiteral("Prot. n. %1").arg(i, 4, 10, QLatin1Char('0')));
    return lines;
}

// Collects every object with the given name across all pages, in page order, so a test can count
// how many times something was placed. The pointers point into pages, so they stay valid only
// while that list is unchanged.
QList<const PlacedObject*> fragments(const QList<BuiltPage>& pages, const QString& name)
{
    QList<const PlacedObject*> out;
    for (const BuiltPage& page : pages) {
        for (const PlacedObject& o : page.objects) {
            if (o.name == name) out.append(&o);
        }
    }
    return out;
}

} // namespace

// Each slot whose name ends in _data supplies the rows for the slot of the same name without the
// suffix.
class TestReportEngine : public QObject {
    Q_OBJECT

private slots:
    void cardSheetLayout_data();
    void cardSheetLayout();
    void cardFooterAndFormatRow();

    void listHeights_data();
    void listHeights();
    void listSplitsOverPages_data();
    void listSplitsOverPages();
    void emptyList();
    void rebuildingDiscardsEarlierPages();
    void dateExpressionOnlyWhereAllowed();

    void findingObjects();
    void paintedPagesKeepTheirSizeAndRange();
    void longTextIsCutAtTheObjectEdge();
    void unpaintableDeviceIsAnError();
};

// One row per card sheet. The sheet index picks the sheet, and footerY is the expected top of the
// footer bar. Rows start at 7 mm and step 5 mm, and the footer follows one mm below the last step.
// The register's 16 rows give 7 + 80 + 1 = 88; 25 rows give 133 and 21 rows give 113.
void TestReportEngine::cardSheetLayout_data()
{
    QTest::addColumn<int>("sheet");
    QTest::addColumn<QString>("reportName");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("memos");
    QTest::addColumn<double>("footerY");
    QTest::newRow("register") << 0 << QStringLiteral("Scheda Protocollo")
                              << QStringLiteral("SCHEDA PROTOCOLLO DOCUMENTO")
                              << QStringList{"Protocollo n.",
                                             "Data registrazione:",
                                             "Ufficio:",
                                             "Operatore:",
                                             "Categoria:",
                                             "Collocazione cartaceo:",
                                             "Oggetto:",
                                             "Data spedizione:",
                                             "Data ricezione:",
                                             "Formato:",
                                             "Riferimenti:",
                                             "Mittente:",
                                             "Recapito mittente:",
                                             "Destinatario:",
                                             "Recapito destinatario:",
                                             "Note:"}
                              << QStringList{"txtNumero",      "txtDataReg",      "txtUfficio",
                                             "txtOperatore",   "txtCategoria",    "txtCollocazione",
                                             "txtOggetto",     "txtDataSpe",      "txtDataRic",
                                             "txtFormato",     "txtRiferimenti",  "txtMittente",
                                             "txtRecapitoMit", "txtDestinatario", "txtRecapitoDes",
                                             "txtNote"}
                              << 88.0;
    QTest::newRow("deeds") << 1 << QStringLiteral("Scheda Atto")
                           << QStringLiteral("SCHEDA RIASSUNTIVA DELL'ATTO O SCRITTURA")
                           << QStringList{"Atto o scrittura:",
                                          "Tipologia:",
                                          "Luogo stipula:",
                                          "Data stipula:",
                                          "Ufficio territoriale:",
                                          "Data registrazione:",
                                          "Codice identificativo:",
                                          "Durata:",
                                          "Data scadenza:",
                                          "Oggetto:",
                                          "Primo firmatario:",
                                          "Data di nascita:",
                                          "Luogo di nascita:",
                                          "Codice fiscale:",
                                          "Secondo firmatario:",
                                          "Data di nascita:",
                                          "Luogo di nascita:",
                                          "Codice fiscale:",
                                          "Altri soggetti interessati:",
                                          "Importo:",
                                          "Cauzione:",
                                          QString::fromUtf8("Modalità di pagamento:"),
                                          "N. pagine:",
                                          "Allegati:",
                                          "Note:"}
                           << QStringList{"txtAtto",        "txtTipologia", "txtLuogo",    "txtDataSti",
                                          "txtUfficio",     "txtDataReg",   "txtCodice",   "txtDurata",
                                          "txtDataSca",     "txtOggetto",   "txtPrimo",    "txtDataNasc01",
                                          "txtLuogoNasc01", "txtCodFisc01", "txtSecondo",  "txtDataNasc02",
                                          "txtLuogoNasc02", "txtCodFisc02", "txtSoggetti", "txtImporto",
                                          "txtCauzione",    "txtModalita",  "txtPagine",   "txtAllegati",
                                          "txtNote"}
                           << 133.0;
    QTest::newRow("documents") << 2 << QStringLiteral("Scheda Documento")
                               << QStringLiteral("SCHEDA RIASSUNTIVA DEL DOCUMENTO")
                               << QStringList{"Documento:",
                                              "Protocollo n.",
                                              "Produttore:",
                                              "Indirizzo produttore:",
                                              "Data produzione:",
                                              "Destinatario:",
                                              "Indirizzo destinatario:",
                                              "Data ricezione:",
                                              "Oggetto:",
                                              "Tipo documento:",
                                              "Classificazione:",
                                              "Fascicolo contenitore:",
                                              "Formato:",
                                              "N. pagine:",
                                              "Allegati:",
                                              "Riferimenti:",
                                              "Livello di riservatezza:",
                                              "Software di produzione:",
                                              "Luogo conservazione:",
                                              "Soggetti citati:",
                                              "Note:"}
                               << QStringList{"txtDocumento",    "txtProtocollo",      "txtProduttore",
                                              "txtIndirizzoPro", "txtDataPro",         "txtDestinatario",
                                              "txtIndirizzoDes", "txtDataDes",         "txtOggetto",
                                              "txtTipo",         "txtClassificazione", "txtFascicolo",
                                              "txtFormato",      "txtPagine",          "txtAllegati",
                                              "txtRiferimenti",  "txtLivello",         "txtSoftware",
                                              "txtLuogo",        "txtSoggetti",        "txtNote"}
                               << 113.0;
}

void TestReportEngine::cardSheetLayout()
{
    QFETCH(int, sheet);
    QFETCH(QString, reportName);
    QFETCH(QString, title);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, memos);
    QFETCH(double, footerY);
    // 0 picks the register sheet, 1 the deeds sheet, and any other value the documents sheet.
    const CardSheet& s = sheet == 0 ? registerSheet() : sheet == 1 ? deedsSheet() : documentsSheet();
    const int rows = static_cast<int>(labels.size());
    // The label and memo lists in the data rows must stay in step with the sheet's own rows, or
    // this check fails before any layout is checked.
    QCOMPARE(s.rows.size(), rows);

    auto r = cardTemplate(s);
    QCOMPARE(r->name(), reportName);
    for (const CardRow& row : s.rows)
        r->findText(row.memo)->setText(row.memo + QStringLiteral(" value"));
    r->prepare(kNow);
    QCOMPARE(r->preparedPages().size(), 1);
    const BuiltPage& page = r->preparedPages().first();
    // A4 portrait in millimetres, with 10 mm margins on every side.
    QCOMPARE(page.paperSize, QSizeF(210, 297));
    QCOMPARE(page.orientation, QPageLayout::Portrait);
    QCOMPARE(page.margins, QMarginsF(10, 10, 10, 10));
    // Title bar, three objects a row, the separator, footer bar and memo.
    QCOMPARE(page.objects.size(), 2 + 3 * rows + 1 + 2);

    const PlacedObject* bar = page.find(QStringLiteral("shpTitolo"));
    QVERIFY(bar);
    // The bar is inset 1 mm and is 188 mm wide. Every row frame and the footer bar use the same x
    // and width.
    COMPARE_RECT(inside(page, *bar), 1, 1, 188, 5.8);
    QCOMPARE(bar->style.fill, QColor(0xB0, 0xC4, 0xDE));
    QCOMPARE(bar->style.outline, QColor(Qt::black));
    const PlacedObject* tit = page.find(kCardTitle);
    COMPARE_RECT(inside(page, *tit), 2, 2, 185.8, 4.2);
    QCOMPARE(tit->lines, QStringList{title});
    QCOMPARE(tit->style.fontFamily, QStringLiteral("Arial"));
    QCOMPARE(tit->style.pointSize, 9.0);
    QVERIFY(tit->style.alignment & Qt::AlignHCenter);

    for (int i = 0; i < rows; ++i) {
        const CardRow& row = s.rows.at(i);
        // Row 0 starts at 7, just under the title bar, which ends at 1 + 5.8 = 6.8. Each 4.6 mm
        // frame leaves a 0.4 mm gap before the next row.
        const double y = 7 + 5.0 * i;
        // Object names are numbered from 01 with two digits: i = 0 gives "shpRiga01".
        const QString n = QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        const PlacedObject* frame = page.find(QStringLiteral("shpRiga") + n);
        const PlacedObject* label = page.find(QStringLiteral("lblRiga") + n);
        QCOMPARE(row.memo, memos.at(i));
        const PlacedObject* value = page.find(row.memo);
        QVERIFY2(frame && label && value, qPrintable(row.memo));
        COMPARE_RECT(inside(page, *frame), 1, y, 188, 4.6);
        // An invalid fill colour means the frame is drawn as an outline only.
        QVERIFY(!frame->style.fill.isValid());
        QCOMPARE(frame->style.outline, QColor(Qt::black));
        QCOMPARE(label->lines, QStringList{labels.at(i)});
        COMPARE_RECT(inside(page, *label), 2, y + 0.5, row.labelWidth, 3.5);
        // Label width is set per row, but always within this range, so every label ends before the
        // separator at 42.
        QVERIFY(row.labelWidth >= 37.8 && row.labelWidth <= 39.5);
        // Every value starts at 44 and is 144 wide, ending at 188, inside the frame's right edge
        // at 189.
        COMPARE_RECT(inside(page, *value), 44, y + 0.5, 144, 3.5);
        QCOMPARE(value->lines, QStringList{row.memo + QStringLiteral(" value")});
        for (const PlacedObject* memo : {label, value}) {
            QCOMPARE(memo->style.fontFamily, QStringLiteral("Arial"));
            QCOMPARE(memo->style.pointSize, 7.0);
            QVERIFY(memo->style.alignment & Qt::AlignLeft);
            QCOMPARE(memo->style.colour, QColor(Qt::black));
            QVERIFY(!memo->style.bold);
        }
    }
    const PlacedObject* line = page.find(QStringLiteral("linSeparatore"));
    QCOMPARE(line->kind, ReportObject::Kind::Line);
    // The line's coordinates are in page units, not in a rectangle, so they go through toMm and
    // the 10 mm margin is taken off here. The separator is vertical at x = 42, between the label
    // column and the value column.
    QVERIFY(near(toMm(line->line.x1()) - 10, 42) && near(toMm(line->line.x2()) - 10, 42));
    QVERIFY(near(toMm(line->line.y1()) - 10, 7));
    // The line ends at the bottom of the last frame. For 16 rows: 7 + 80 - 0.4 = 86.6, which
    // equals 7 + 5 × 15 + 4.6.
    QVERIFY(near(toMm(line->line.y2()) - 10, 7 + 5.0 * rows - 0.4));

    const PlacedObject* footer = page.find(QStringLiteral("shpCalce"));
    COMPARE_RECT(inside(page, *footer), 1, footerY, 188, 5.8);
    QCOMPARE(footer->style.fill, QColor(0xFF, 0xD7, 0x00));
    QCOMPARE(footer->style.outline, QColor(Qt::black));
    const PlacedObject* calce = page.find(kCardFooter);
    COMPARE_RECT(inside(page, *calce), 2, footerY + 1, 185.8, 4.2);
    QCOMPARE(calce->style.pointSize, 8.0);
    QCOMPARE(calce->style.fontFamily, QStringLiteral("Arial"));
    QVERIFY(calce->style.alignment & Qt::AlignHCenter);
    // The test never sets the footer, so the design text still shows after prepare.
    QCOMPARE(calce->lines, QStringList{QStringLiteral("Data e ora stampa")});
    for (const PlacedObject* memo : {tit, calce}) {
        QCOMPARE(memo->style.colour, QColor(Qt::black));
        QVERIFY(!memo->style.bold);
    }
}

void TestReportEngine::cardFooterAndFormatRow()
{
    // Day and month come first, and every field is zero-padded: 4 March at 9:05:07 gives
    // "04/03/2026" and "09:05:07".
    QCOMPARE(cardFooterText(QDateTime(QDate(2026, 3, 4), QTime(9, 5, 7))),
             QStringLiteral("Stampa eseguita in data 04/03/2026 alle ore 09:05:07"));
    QCOMPARE(registerFormatText(QStringLiteral("A4"), QStringLiteral("12")),
             QStringLiteral("A4  -  N. pagine: 12"));
    // Empty inputs still keep the separator and the page-count label.
    QCOMPARE(registerFormatText(QString(), QString()), QStringLiteral("  -  N. pagine: "));
    // The design text of the footer is what a sheet shows until it is filled.
    QCOMPARE(cardTemplate(registerSheet())->findText(kCardFooter)->text(),
             QStringLiteral("Data e ora stampa"));
}

void TestReportEngine::listHeights_data()
{
    // Text height is 12.822 per line, and the band adds 10 on top. One line gives 12.822 and
    // 22.822; 100 lines give 1282.2 and 1292.2; an empty list leaves the band at 10.
    QTest::addColumn<int>("lines");
    QTest::addColumn<double>("textHeight");
    QTest::addColumn<double>("bandHeight");
    QTest::newRow("empty") << 0 << 0.0 << 10.0;
    QTest::newRow("one") << 1 << 12.822 << 22.822;
    QTest::newRow("hundred") << 100 << 1282.2 << 1292.2;
}

void TestReportEngine::listHeights()
{
    QFETCH(int, lines);
    QFETCH(double, textHeight);
    QFETCH(double, bandHeight);
    auto r = listTemplate();
    fillListReport(*r, QStringLiteral("Riepilogo documenti"), numberedLines(lines));
    // Heights are set by fillListReport itself, before any prepare. They are compared to 1e-6
    // rather than with near, which works in millimetres.
    QVERIFY(qAbs(r->findText(QStringLiteral("txtRiepilogo"))->height() - textHeight) < 1e-6);
    QVERIFY(qAbs(r->findBand(QStringLiteral("MasterData"))->height() - bandHeight) < 1e-6);
    QCOMPARE(r->findText(QStringLiteral("txtTitolo"))->text(), QStringLiteral("Riepilogo documenti"));
}

void TestReportEngine::listSplitsOverPages_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("pages");
    // 182 mm for lines under the title bar on the first page, 190 mm on the
    // others: 53 lines, then 56 a page.
    QTest::newRow("fits on one page") << 40 << 1;
    // 53 lines fill the first page exactly, so the footer has no room and moves alone to page 2.
    // This exercises the branch with no list part on the last page.
    QTest::newRow("first page full, footer follows") << 53 << 2;
    QTest::newRow("one line over") << 54 << 2;
    // 53 lines go on page 1 and the remaining 47 on page 2.
    QTest::newRow("hundred") << 100 << 2;
    // 53 + 56 + 56 = 165 lines fill three pages, and the last 35 go on page 4.
    QTest::newRow("two hundred") << 200 << 4;
}

void TestReportEngine::listSplitsOverPages()
{
    QFETCH(int, lines);
    QFETCH(int, pages);
    auto r = listTemplate();
    const QStringList input = numberedLines(lines);
    fillListReport(*r, QStringLiteral("Protocollo documenti"), input);
    r->prepare(kNow);
    const QList<BuiltPage>& built = r->preparedPages();
    QCOMPARE(built.size(), pages);

    // The title only at the top of the first page.
    const auto titles = fragments(built, QStringLiteral("txtTitolo"));
    QCOMPARE(titles.size(), 1);
    // Comparing pointers proves that the one title found is the object on the first page.
    QCOMPARE(built.first().find(QStringLiteral("txtTitolo")), titles.first());
    COMPARE_RECT(inside(built.first(), *titles.first()), 2, 1, 273, 5);
    QCOMPARE(titles.first()->lines, QStringList{QStringLiteral("Protocollo documenti")});

    // Every line once, in list order, each page's part where the flow puts it:
    // under the title on the first page, at the top of the area on the others.
    QStringList printed;
    for (int p = 0; p < built.size(); ++p) {
        const PlacedObject* part = built[p].find(QStringLiteral("txtRiepilogo"));
        // A page can hold only the footer and no list part, as in the 53-line case.
        if (!part) continue;
        const QRectF box = inside(built[p], *part);
        QVERIFY(near(box.x(), 3));
        // On the first page the list starts at 8, below the title bar. On later pages it starts at
        // the top of the area.
        QVERIFY(near(box.y(), p == 0 ? 8 : 0));
        // Each part is exactly as tall as its own lines, so a page never carries empty band space.
        QVERIFY(near(box.height(), part->lines.size() * toMm(kListLineHeight)));
        // 190 mm is the bottom of the area given in the comment on the data rows, and no part may
        // cross it.
        QVERIFY2(box.bottom() <= 190 + kTolerance, qPrintable(describe(box)));
        printed += part->lines;
    }
    // Joining the parts in page order must give back the input, which rules out lost, repeated or
    // reordered lines.
    QCOMPARE(printed, input);

    // The footer once, on the last page, 10 units below the last line (or
    // below what is left of the band on a fresh page).
    const auto footers = fragments(built, QStringLiteral("txtPagina"));
    QCOMPARE(footers.size(), 1);
    const BuiltPage& last = built.last();
    const PlacedObject* footer = last.find(QStringLiteral("txtPagina"));
    QCOMPARE(footer, footers.first());
    QCOMPARE(footer->lines, QStringList{QStringLiteral("Stampa eseguita in data 12/12/2026")});
    const PlacedObject* lastPart = last.find(QStringLiteral("txtRiepilogo"));
    // Either the last page holds the tail of the list with the footer below it, or the footer was
    // pushed onto a fresh page alone.
    if (lastPart) {
        QVERIFY(lastPart->lines.endsWith(input.last()));
        // The footer top is the part's bottom, plus the band's extra height converted to mm, plus
        // 2 mm.
        QVERIFY(near(inside(last, *footer).y(), inside(last, *lastPart).bottom() + toMm(kListBandExtra) + 2));
    } else {
        // On a fresh page only the leftover band space can stand above the footer, so its top is
        // at most 2 mm plus that extra.
        QVERIFY(inside(last, *footer).y() < 2 + toMm(kListBandExtra) + kTolerance);
    }
    QVERIFY(inside(last, *footer).bottom() <= 190 + kTolerance);
    for (const BuiltPage& page : built) {
        // Every page of a list report is A4 landscape.
        QCOMPARE(page.paperSize, QSizeF(297, 210));
        QCOMPARE(page.orientation, QPageLayout::Landscape);
    }
}

void TestReportEngine::emptyList()
{
    auto r = listTemplate();
    // An empty list still builds one page with an empty text object, a title and a footer.
    fillListReport(*r, QStringLiteral("Riepilogo documenti da completare"), {});
    r->prepare(kNow);
    QCOMPARE(r->preparedPages().size(), 1);
    const BuiltPage& page = r->preparedPages().first();
    const PlacedObject* text = page.find(QStringLiteral("txtRiepilogo"));
    QVERIFY(text);
    QVERIFY(text->lines.isEmpty());
    // Title bar, a band 10 units high, then the footer bar.
    COMPARE_RECT(inside(page, *page.find(QStringLiteral("txtPagina"))), 3, 8 + toMm(10) + 2, 272, 5);
    const PlacedObject* footer = page.find(QStringLiteral("txtPagina"));
    QCOMPARE(footer->style.fill, QColor(0x70, 0x80, 0x90));
    QCOMPARE(footer->style.colour, QColor(Qt::white));
    QVERIFY(footer->style.bold);
    QCOMPARE(footer->style.fontFamily, QStringLiteral("Verdana"));
}

void TestReportEngine::rebuildingDiscardsEarlierPages()
{
    auto r = listTemplate();
    // The first build's dump is the reference for the later rebuilds.
    fillListReport(*r, QStringLiteral("Riepilogo atti e scritture"), numberedLines(100));
    r->prepare(kNow);
    const QString first = dump(r->preparedPages());

    // A longer list in between, then the first one again.
    fillListReport(*r, QStringLiteral("Altro"), numberedLines(200));
    r->prepare(kNow);
    // The 200-line build has 4 pages, more than the 100-line build. If prepare kept earlier pages,
    // they would show up in the next dump.
    QCOMPARE(r->preparedPages().size(), 4);
    fillListReport(*r, QStringLiteral("Riepilogo atti e scritture"), numberedLines(100));
    r->prepare(kNow);
    QCOMPARE(dump(r->preparedPages()), first);
    // Preparing again without refilling must give the same pages too.
    r->prepare(kNow);
    QCOMPARE(dump(r->preparedPages()), first);
}

void TestReportEngine::dateExpressionOnlyWhereAllowed()
{
    auto r = listTemplate();
    fillListReport(*r, QStringLiteral("Riepilogo [DATE]"), {QStringLiteral("Oggetto: consegna [DATE]")});
    // 2 January 2027 prints day first, as "02/01/2027".
    r->prepare(QDateTime(QDate(2027, 1, 2), QTime(8, 0)));
    const BuiltPage& page = r->preparedPages().first();
    QCOMPARE(page.find(QStringLiteral("txtPagina"))->lines.first(),
             QStringLiteral("Stampa eseguita in data 02/01/2027"));
    // A list line is the user's data: printed as it stands.
    QCOMPARE(page.find(QStringLiteral("txtRiepilogo"))->lines.first(),
             QStringLiteral("Oggetto: consegna [DATE]"));
    // The template keeps the expression for the next build.
    QCOMPARE(r->findText(QStringLiteral("txtPagina"))->text(),
             QStringLiteral("Stampa eseguita in data [DATE]"));
    // Because the template kept "[DATE]", a second prepare with another time prints the new date.
    r->prepare(kNow);
    QCOMPARE(r->preparedPages().first().find(QStringLiteral("txtPagina"))->lines.first(),
             QStringLiteral("Stampa eseguita in data 12/12/2026"));
}

void TestReportEngine::findingObjects()
{
    // The deeds sheet is used here to check lookups by name and kind.
    auto r = cardTemplate(deedsSheet());
    QVERIFY(r->findText(QStringLiteral("txtCodFisc02")));
    // find returns an object of any kind, while findText returns only text objects.
    QCOMPARE(r->find(QStringLiteral("shpCalce"))->kind(), ReportObject::Kind::Rectangle);
    QVERIFY(!r->findText(QStringLiteral("shpCalce"))); // a rectangle is no text object
    // "txtNumero" exists only on the register sheet, so the lookup fails on the deeds sheet.
    QVERIFY(!r->find(QStringLiteral("txtNumero")));    // a register memo
    QVERIFY(!r->findBand(QStringLiteral("MasterData")));
    // The card template's band is called "Scheda"; "MasterData" belongs to the list template.
    QVERIFY(r->findBand(QStringLiteral("Scheda")));

    // Lines set one by one, and text with breaks, make the same memo.
    TextObject& memo = *r->findText(QStringLiteral("txtNote"));
    // Both "\r\n" and "\n" split lines, so the mixed text gives three lines with no stray '\r'.
    memo.setText(QStringLiteral("uno\r\ndue\nTre"));
    QCOMPARE(memo.lines(),
             (QStringList{QStringLiteral("uno"), QStringLiteral("due"), QStringLiteral("Tre")}));
    memo.clearLines();
    QVERIFY(memo.text().isEmpty());
    memo.addLine(QStringLiteral("a"));
    memo.addLine(QStringLiteral("b"));
    // text() joins the lines with "\n", the inverse of the split above.
    QCOMPARE(memo.text(), QStringLiteral("a\nb"));
}

void TestReportEngine::paintedPagesKeepTheirSizeAndRange()
{
    // The temporary directory and the PDFs in it are removed when the test ends.
    QTemporaryDir dir;
    auto r = listTemplate();
    fillListReport(*r, QStringLiteral("Riepilogo documenti"), numberedLines(200));
    r->prepare(kNow);

    const QString all = dir.filePath(QStringLiteral("all.pdf"));
    {
        // The inner scope destroys the writer, so the PDF is complete on disk before PdfText reads
        // it.
        QPdfWriter writer(all);
        r->paint(writer);
    }
    const PdfText pdf = PdfText::read(all);
    QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));
    QCOMPARE(pdf.pages.size(), 4);
    for (const PdfText::Page& page : pdf.pages) {
        // PDF sizes are stored in points, so a looser 0.5 mm tolerance allows for the rounding
        // when they are turned back into millimetres.
        QVERIFY(near(page.size.width(), 297, 0.5) && near(page.size.height(), 210, 0.5));
    }
    // The first line appears on page 1 and the last on page 4, matching the split of 53, 56, 56
    // and 35 lines.
    QVERIFY(pdf.pages[0].find(QStringLiteral("Prot. n. 0001")));
    QVERIFY(pdf.pages[3].find(QStringLiteral("Prot. n. 0200")));

    // The pages the user picked in the print dialog, and only those.
    const QString second = dir.filePath(QStringLiteral("second.pdf"));
    {
        QPdfWriter writer(second);
        QPageRanges ranges;
        ranges.addPage(2);
        writer.setPageRanges(ranges);
        r->paint(writer);
    }
    const PdfText part = PdfText::read(second);
    QCOMPARE(part.pages.size(), 1);
    QVERIFY(part.pages[0].find(QStringLiteral("Prot. n. 0054")));
    QVERIFY(!part.pages[0].find(QStringLiteral("Prot. n. 0053")));
    QVERIFY(!part.pages[0].find(QStringLiteral("Riepilogo documenti")));
}

void TestReportEngine::longTextIsCutAtTheObjectEdge()
{
    QTemporaryDir dir;
    auto r = cardTemplate(registerSheet());
    // The text is 20 + 230 = 250 characters, far too wide for one 144 mm memo at 7 pt.
    const QString longText = QStringLiteral("Oggetto molto lungo ") + QString(230, QLatin1Char('x'));
    r->findText(QStringLiteral("txtOggetto"))->setText(longText);
    r->findText(QStringLiteral("txtNote"))->setText(QStringLiteral("Nota breve"));
    r->prepare(kNow);
    const QString path = dir.filePath(QStringLiteral("card.pdf"));
    {
        QPdfWriter writer(path);
        r->paint(writer);
    }
    const PdfText pdf = PdfText::read(path);
    QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));
    QCOMPARE(pdf.pages.size(), 1);
    const PdfText::Line* line = pdf.pages[0].find(QStringLiteral("Oggetto molto lungo"));
    QVERIFY(line);
    // One line, cut where the memo ends (10 + 44 + 144 mm), nothing past it.
    QVERIFY2(line->text.size() < longText.size(), qPrintable(line->text));
    QVERIFY(longText.startsWith(line->text));
    // The memo ends at 198 mm from the page edge. The range allows 2 mm past it and 3 mm short of
    // it for glyph bounds.
    QVERIFY2(line->box.right() <= 10 + 44 + 144 + 2, qPrintable(describe(line->box)));
    QVERIFY2(line->box.right() >= 10 + 44 + 144 - 3, qPrintable(describe(line->box)));
    // 54 is the 10 mm margin plus the memo's 44 mm offset.
    QVERIFY(near(line->box.left(), 54, 0.5));
    // No wrapping: no other line holds the rest, and the rows below stay put.
    int xLines = 0;
    for (const PdfText::Line& l : pdf.pages[0].lines)
        xLines += l.text.contains(QStringLiteral("xxxx")) ? 1 : 0;
    QCOMPARE(xLines, 1);
    const PdfText::Line* note = pdf.pages[0].find(QStringLiteral("Nota breve"));
    QVERIFY(note);
    // "Note:" is row 16 (index 15), so its text must lie between 10 + 7 + 75 = 92 and 97 mm. A
    // wrapped "Oggetto" line would push it lower.
    QVERIFY(note->box.top() > 10 + 7 + 5 * 15 && note->box.bottom() < 10 + 7 + 5 * 16);
}

void TestReportEngine::unpaintableDeviceIsAnError()
{
    auto r = cardTemplate(registerSheet());
    r->prepare(kNow);
    // The folder does not exist, so the PDF cannot be opened, and paint must report that with
    // ReportError.
    QPdfWriter writer(QStringLiteral("/nonexistent-folder/card.pdf"));
    QVERIFY_THROWS_EXCEPTION(ReportError, r->paint(writer));
}

// The class is declared in this .cpp file, so its moc output is included here to supply the
// Q_OBJECT code.
QTEST_MAIN(TestReportEngine)
#include "test_report_engine.moc"
