/*
 * Checks how printListReport lays out a list as a landscape A4 PDF by reading the text and
 * positions back out of the file with PdfText. Printout ties a TestEnvironment to a PDF path named
 * after the running test function; its print method calls printListReport and then parses whatever
 * file is at that path. FilePrinter replaces the environment's print service with a real QPrinter,
 * so that copies, collation, page order and page ranges can be tested. The tests cover pagination,
 * the title and footer placement, line pitch, cutting of long lines, repeatability and a cancelled
 * dialog.
 */
#include "PdfText.h"
#include "support/TestSupport.h"

#include "reports/ReportPrinting.h"

#include <QFile>
#include <QPrinter>
#include <QTest>

namespace {

// Vertical distance between consecutive list lines; the position checks allow 0.05 mm either way.
constexpr double kLinePitch = 3.3925; // mm
constexpr double kFirstLine = 10 + 8; // below the title bar, mm from the paper's top
const QString kFooter = QStringLiteral("Stampa eseguita in data 12/12/2026");

// List lines as a search screen shows them: fixed columns, then a tail.
QStringList listLines(int n)
{
    QStringList lines;
    for (int i = 1; i <= n; ++i)
        lines.append(QStringLiteral("Prot. n. %1 Data: 01/02/2026 Oggetto: richiesta %2")
                         .arg(i, 4, 10, QLatin1Char('0'))
                         .arg(i));
    return lines;
}

// The PDF is named after the current test function, so each test gets its own file, and every data
// row of a data-driven test reuses the same one. It is removed first so that a file left from an
// earlier run cannot pass as new output.
struct Printout {
    Printout()
    {
        env.printer.pdfPath =
            prints.file(QString::fromLatin1(QTest::currentTestFunction()) + QStringLiteral(".pdf"));
        QFile::remove(env.printer.pdfPath);
    }
    // The PDF is read back from the same path each time, so a second call parses the file that the
    // second print overwrote, which printingTwiceGivesTheSamePrintout relies on.
    PdfText print(const QString& title, const QStringList& lines)
    {
        printListReport(env.ctx, nullptr, title, lines);
        return PdfText::read(env.printer.pdfPath);
    }
    PrintFolder prints;
    TestEnvironment env;
};

// The list lines of a page: those starting at the text object's left edge.
QList<PdfText::Line> listLinesOf(const PdfText::Page& page)
{
    // Left margin of 10 mm plus a 3 mm inset. The centred title and the footer start elsewhere, so
    // callers can treat last() as the final list line.
    return page.linesStartingAt(10 + 3);
}

// Prints to a PDF file through a real printer object, as the print dialog's
// "print to file" does, with the dialog's choices of copies and pages.
class FilePrinter final : public PrintService {
public:
    // from == 0 stands for the whole document, so no range is set. The method always reports
    // success, like an accepted dialog.
    bool print(QWidget*, const QString& documentName,
               const std::function<void(QPagedPaintDevice&)>& paint) override
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setDocName(documentName);
        printer.setCopyCount(copies);
        printer.setCollateCopies(collate);
        printer.setPageOrder(reverse ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
        if (from > 0) printer.setFromTo(from, to);
        paint(printer);
        return true;
    }
    QString path;
    int copies = 1;
    bool collate = true;
    bool reverse = false;
    int from = 0, to = 0;
};

} // namespace

class TestListReport : public QObject {
    Q_OBJECT

private slots:
    void hundredLinesRunOverPagesInOrder();
    void emptyList();
    void printingTwiceGivesTheSamePrintout();
    void longLineIsCutAtTheRightEdge();
    void cancellingPrintsNothing();
    void copiesAndPagesPrintedToAFile_data();
    void copiesAndPagesPrintedToAFile();
};

void TestListReport::hundredLinesRunOverPagesInOrder()
{
    Printout out;
    const QStringList lines = listLines(100);
    const PdfText pdf = out.print(QStringLiteral("Protocollo documenti"), lines);
    QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));
    // Exactly one job was recorded, under the document name shown here and not under the report's
    // title.
    QCOMPARE(out.env.printer.printed, QStringList{QStringLiteral("Riepilogo dati")});
    QCOMPARE(pdf.pages.size(), 2);
    for (const PdfText::Page& page : pdf.pages)
        QVERIFY(qAbs(page.size.width() - 297) < 0.5 && qAbs(page.size.height() - 210) < 0.5);

    // The title bar on the first page only, centred in its bar.
    const PdfText::Line* title = pdf.pages[0].find(QStringLiteral("Protocollo documenti"));
    QVERIFY(title);
    QVERIFY(title->box.top() > 11 && title->box.bottom() < 16);
    // The centre is the 10 mm margin plus a 2 mm inset plus half of the 273 mm bar, which is 148.5
    // mm, the middle of the page, within 1 mm.
    QVERIFY(qAbs(title->box.center().x() - (10 + 2 + 273 / 2.0)) < 1);
    QVERIFY(!pdf.pages[1].find(QStringLiteral("Protocollo documenti")));

    // Every line once, in list order, one pitch apart, inside the margins.
    QStringList printed;
    for (int p = 0; p < pdf.pages.size(); ++p) {
        const QList<PdfText::Line> onPage = listLinesOf(pdf.pages[p]);
        QVERIFY(!onPage.isEmpty());
        // The first list line must start within one pitch of 18 mm on page 1 and of 10 mm on later
        // pages.
        const double top = p == 0 ? kFirstLine : 10;
        QVERIFY2(onPage.first().box.top() >= top && onPage.first().box.top() < top + kLinePitch,
                 qPrintable(QString::number(onPage.first().box.top())));
        for (int i = 0; i < onPage.size(); ++i) {
            printed.append(onPage[i].text);
            // Line i sits i pitches below the page's first line; for example, the 11th line is
            // 33.925 mm lower.
            QVERIFY(qAbs(onPage[i].box.top() - (onPage.first().box.top() + i * kLinePitch)) < 0.05);
            // 200 mm is the paper's 210 mm height less a 10 mm bottom margin.
            QVERIFY(onPage[i].box.bottom() <= 200);
        }
    }
    QCOMPARE(printed, lines);

    // The footer after the last line, on the last page.
    QVERIFY(!pdf.pages[0].find(kFooter));
    const PdfText::Line* footer = pdf.pages[1].find(kFooter);
    QVERIFY(footer);
    QCOMPARE(footer->text, kFooter);
    const PdfText::Line last = listLinesOf(pdf.pages[1]).last();
    // The footer begins more than 2.6 mm below the bottom of the last list line.
    QVERIFY(footer->box.top() > last.box.bottom() + 2.6);
    QVERIFY(footer->box.bottom() < 200);
}

void TestListReport::emptyList()
{
    Printout out;
    const PdfText pdf = out.print(QStringLiteral("Riepilogo documenti da completare"), {});
    QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));
    QCOMPARE(pdf.pages.size(), 1);
    QCOMPARE(pdf.pages[0].lines.size(), 2); // the title and the footer, nothing else
    QCOMPARE(pdf.pages[0].lines[0].text, QStringLiteral("Riepilogo documenti da completare"));
    QCOMPARE(pdf.pages[0].lines[1].text, kFooter);
    // Title bar (8 mm), the band 10 units high, then the footer's bar 2 mm
    // down its band: 22.65 mm to 27.65 mm from the paper's top.
    const QRectF footer = pdf.pages[0].lines[1].box;
    QVERIFY2(footer.top() > 22.6 && footer.bottom() < 27.7, qPrintable(QString::number(footer.top())));
}

// With 120 lines the report takes three pages. Boxes are compared exactly, so the layout must not
// depend on state left over from the first print.
void TestListReport::printingTwiceGivesTheSamePrintout()
{
    Printout out;
    const QStringList lines = listLines(120);
    const PdfText first = out.print(QStringLiteral("Riepilogo atti e scritture"), lines);
    const PdfText second = out.print(QStringLiteral("Riepilogo atti e scritture"), lines);
    QVERIFY2(first.error.isEmpty() && second.error.isEmpty(), qPrintable(first.error + second.error));
    QCOMPARE(out.env.printer.printed.size(), 2);
    QCOMPARE(first.pages.size(), 3);
    QCOMPARE(second.pages.size(), first.pages.size());
    for (int p = 0; p < first.pages.size(); ++p) {
        QCOMPARE(second.pages[p].lines.size(), first.pages[p].lines.size());
        for (int i = 0; i < first.pages[p].lines.size(); ++i) {
            QCOMPARE(second.pages[p].lines[i].text, first.pages[p].lines[i].text);
            QCOMPARE(second.pages[p].lines[i].box, first.pages[p].lines[i].box);
        }
    }
}

void TestListReport::longLineIsCutAtTheRightEdge()
{
    Printout out;
    QStringList lines = listLines(3);
    lines[1] += QStringLiteral(" Destinatario: ") + QString(220, QLatin1Char('D'));
    const PdfText pdf = out.print(QStringLiteral("Protocollo documenti"), lines);
    QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));
    const QList<PdfText::Line> shown = listLinesOf(pdf.pages[0]);
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown[0].text, lines[0]);
    QCOMPARE(shown[2].text, lines[2]);
    // One line, cut at the text object's right edge (10 + 3 + 273 mm); the
    // next line stands one pitch below, so nothing wrapped.
    QVERIFY(lines[1].startsWith(shown[1].text));
    QVERIFY(shown[1].text.size() < lines[1].size());
    // 286 mm is 10 + 3 + 273. The cut text may end up to 2 mm past that edge or up to 3 mm short
    // of it.
    QVERIFY2(shown[1].box.right() <= 286 + 2 && shown[1].box.right() > 286 - 3,
             qPrintable(QString::number(shown[1].box.right())));
    QVERIFY(qAbs(shown[2].box.top() - shown[1].box.top() - kLinePitch) < 0.05);
    int withD = 0;
    for (const PdfText::Line& l : pdf.pages[0].lines)
        withD += l.text.contains(QStringLiteral("DDDD")) ? 1 : 0;
    // Only one line contains the run of D's, so no wrapped continuation was printed.
    QCOMPARE(withD, 1);
}

// The stub printer declines the dialog, so no job may be recorded and no PDF written.
void TestListReport::cancellingPrintsNothing()
{
    Printout out;
    out.env.printer.accept = false;
    printListReport(out.env.ctx, nullptr, QStringLiteral("Riepilogo documenti"), listLines(5));
    QVERIFY(out.env.printer.printed.isEmpty());
    QVERIFY(!QFile::exists(out.env.printer.pdfPath));
}

void TestListReport::copiesAndPagesPrintedToAFile_data()
{
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // Each output page is given as 1 if it carries the title, and as 2 otherwise; 60 lines fill
    // exactly two pages.
    QTest::addColumn<QList<int>>("pages"); // the list's pages, as they come out
    QTest::newRow("one copy") << 1 << true << false << 0 << 0 << QList<int>{1, 2};
    QTest::newRow("two collated") << 2 << true << false << 0 << 0 << QList<int>{1, 2, 1, 2};
    QTest::newRow("two uncollated") << 2 << false << false << 0 << 0 << QList<int>{1, 1, 2, 2};
    QTest::newRow("last page first") << 1 << true << true << 0 << 0 << QList<int>{2, 1};
    QTest::newRow("second page only") << 1 << true << false << 2 << 2 << QList<int>{2};
    // A range reaching past the last page still prints only the pages that exist.
    QTest::newRow("range past the end") << 1 << true << false << 2 << 9 << QList<int>{2};
}

void TestListReport::copiesAndPagesPrintedToAFile()
{
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(bool, reverse);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<int>, pages);
    Printout out;
    FilePrinter printer;
    printer.path = out.env.printer.pdfPath;
    printer.copies = copies;
    printer.collate = collate;
    printer.reverse = reverse;
    printer.from = from;
    printer.to = to;
    // The local FilePrinter outlives the printListReport call that uses it.
    out.env.ctx.printer = &printer;
    printListReport(out.env.ctx, nullptr, QStringLiteral("Riepilogo documenti"), listLines(60));
    const PdfText pdf = PdfText::read(printer.path);
    QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));
    QList<int> printed;
    for (const PdfText::Page& page : pdf.pages)
        printed.append(page.find(QStringLiteral("Riepilogo documenti")) ? 1 : 2);
    QCOMPARE(printed, pages);
    for (const PdfText::Page& page : pdf.pages) {
        // Page 1 starts with the first line, page 2 holds the footer.
        if (page.find(QStringLiteral("Riepilogo documenti")))
            QVERIFY(page.find(QStringLiteral("Prot. n. 0001")));
        else
            QVERIFY(page.find(kFooter) && page.find(QStringLiteral("Prot. n. 0060")));
    }
}

QTEST_MAIN(TestListReport)
#include "test_list_report.moc"
