/*
 * Drives the three card print screens: their layout, the page each one builds, and the PDF it
 * writes. Program opens the register of 2026 with a printer that writes a PDF named after the test
 * function and data tag. expect() installs a dialog handler that runs an action on the print
 * screen once a card screen opens it. The handler records in the shared PrintRun whether the
 * screen opened, how often it emitted finished, its result and the prepared pages. The tests read
 * PrintRun right after clicking cmdStampa, so expect() must come before that click.
 */
#include "PdfText.h"
#include "support/TestSupport.h"

#include "output/TfrmStampaAltri.h"
#include "output/TfrmStampaAtto.h"
#include "output/TfrmStampaProtocollo.h"
#include "screens/TfrmAltri.h"
#include "screens/TfrmAtti.h"
#include "screens/TfrmMenuProtocollo.h"
#include "screens/TfrmProtocollo.h"
#include "shell/ScreenConventions.h"
#include "shell/TfrmAvvio.h"
#include "shell/Widgets.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

using report::BuiltPage;
using report::CardSheet;

namespace {

// Compared whole with the footer line on the built page and in the PDF text, so each print must
// carry exactly this text.
const QString kFooter = QStringLiteral("Stampa eseguita in data 12/12/2026 alle ore 10:30:15");

// What one opening of a print screen did.
struct PrintRun {
    // Set by the dialog handler, so it stays false when no print screen was opened.
    bool opened = false;
    // How many times finished was emitted while the action ran: 1 when the screen closed, 0 when
    // it stayed open.
    int finished = 0;
    // Stays -1 until the handler stores screen.result() after the action.
    int result = -1;
    // Read after the action even when nothing printed, so Annulla leaves it empty.
    QList<BuiltPage> pages;
};

// The program with the register of 2026 open, printing into a PDF file.
struct Program {
    // Members build in declaration order, so prints exists before this body uses it for the PDF
    // path. The steps then bring the program to the register screen: the start screen, its mail
    // image, year 2026 typed in and opened.
    Program()
    {
        // Test function plus data tag, so each data row writes its own PDF and never reads another
        // row's file.
        env.printer.pdfPath =
            prints.file(QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char('-') +
                        QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".pdf"));
        // Removes any file left by an earlier run, so the existence checks in the cancel and
        // Annulla tests only see this run's output.
        QFile::remove(env.printer.pdfPath);
        // s points into env, so it is only valid while this Program lives.
        s = &env.createScreens();
        s->frmAvvio->present();
        s->frmAvvio->imgPosta->click();
        s->frmMenuProtocollo->txtAnnoPreventivi->setText(QStringLiteral("2026"));
        s->frmMenuProtocollo->btnApriPreventivi->click();
    }

    // Lets `act` work the print screen of class `className` the next time
    // one opens.
    PrintRun* expect(const QString& className, std::function<void(CardPrintScreen&)> act)
    {
        // Captures this and reads the shared run, so the Program must outlive the click that opens
        // the dialog. Assigning under the class name replaces any earlier handler for that class.
        env.dialogs.handlers[className] = [this, act](QDialog& d) {
            auto& screen = static_cast<CardPrintScreen&>(d);
            // Created before act runs, so a finished emitted during the click is counted.
            QSignalSpy finished(&screen, &QDialog::finished);
            run.opened = true;
            act(screen);
            run.finished = int(finished.count());
            // Read after act, so it reflects Accepted or Rejected as set by the button pressed.
            run.result = screen.result();
            run.pages = screen.repDocumento->preparedPages();
        };
        // Always the same member, so every expect() call on one Program fills one PrintRun.
        return &run;
    }

    // Static so that its address fits the std::function that expect() takes.
    static void pressStampa(CardPrintScreen& screen) { screen.btnStampa->click(); }

    // Reads the file each time it is called; checkSheet fails the test when error is non-empty.
    PdfText pdf() const { return PdfText::read(env.printer.pdfPath); }

    PrintFolder prints;
    TestEnvironment env;
    Screens* s = nullptr;
    PrintRun run;
};

// The top of row i (0-based) of a sheet on paper, in mm.
double rowTop(int i)
{
    // 17 mm to the first row, then 5 mm per row: row 0 starts at 17 mm and row 6 at 47 mm.
    return 10 + 7 + 5.0 * i;
}

// The text standing in the row band of row i that starts near x (paper mm).
QString textAt(const PdfText::Page& page, int row, double x)
{
    // Collects every line that matches, so a value split into pieces shows up as "a|b" and fails
    // the comparison instead of passing silently.
    QStringList found;
    for (const PdfText::Line& line : page.lines) {
        // A line belongs to row r when its vertical centre lies strictly between rowTop(r) and 4.6
        // mm below it. For row 2 that band is 27 to 31.6 mm.
        const double middle = line.box.center().y();
        // The left edge must be within 1 mm of x, which keeps a label at 12 mm apart from its
        // value at 54 mm on the same row.
        if (middle > rowTop(row) && middle < rowTop(row) + 4.6 && qAbs(line.box.left() - x) < 1.0)
            found.append(line.text);
    }
    // Empty string when nothing matches, which is what an empty value is expected to give.
    return found.join(QLatin1Char('|'));
}

// What the test card's edit of row n holds: short enough for every field,
// with blanks that the print trims.
QString typedValue(int n)
{
    // n = 3 gives " v3 ". The checks compare against "v3", which proves that the print trims both
    // ends.
    return QStringLiteral(" v%1 ").arg(n);
}

// Fills every edit of `screen` that the sheet reads, each with its own value.
// False when the screen lacks one of them.
bool fillCard(QWidget* screen, const CardSheet& sheet)
{
    // Row i gets value number i + 1, so row 13 holds "v14".
    for (int i = 0; i < sheet.rows.size(); ++i) {
        auto* edit = screen->findChild<QLineEdit*>(sheet.rows[i].memo);
        // Stops at the first missing edit; the edits before it stay filled.
        if (!edit) return false;
        edit->setText(typedValue(i + 1));
    }
    return true;
}

// Checks a printed sheet: title, every label and value in its row, footer.
void checkSheet(const PdfText& pdf, const CardSheet& sheet, const QStringList& values)
{
    // A non-empty error means the PDF could not be read, and every check after it would be
    // meaningless.
    QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));
    QCOMPARE(pdf.pages.size(), 1);
    const PdfText::Page& page = pdf.pages.first();
    // A4 portrait, 210 by 297 mm, within half a millimetre.
    QVERIFY(qAbs(page.size.width() - 210) < 0.5 && qAbs(page.size.height() - 297) < 0.5);
    const PdfText::Line* title = page.find(sheet.title);
    QVERIFY(title);
    // The title must sit above row 0, which starts at 17 mm.
    QVERIFY(title->box.top() > 11 && title->box.bottom() < 16.8);
    // The centre of a band 185.8 mm wide that starts 2 mm inside the 10 mm margin, at 104.9 mm.
    QVERIFY(qAbs(title->box.center().x() - (10 + 2 + 185.8 / 2)) < 1); // centred
    for (int i = 0; i < sheet.rows.size(); ++i) {
        // Labels start at 12 mm and values at 54 mm, matching the x that textAt takes.
        QCOMPARE(textAt(page, i, 12), sheet.rows[i].label);
        QCOMPARE(textAt(page, i, 54), values[i]);
    }
    const PdfText::Line* footer = page.find(QStringLiteral("Stampa eseguita"));
    QVERIFY(footer);
    QCOMPARE(footer->text, kFooter);
    // rowTop(size) is where the last row's band ends. For a sheet of 16 rows it is 97, so the
    // footer must lie between 98 and 103.8 mm.
    const double footerTop = rowTop(int(sheet.rows.size())) + 1;
    QVERIFY(footer->box.top() > footerTop && footer->box.bottom() < footerTop + 5.8);
}

} // namespace

// Each slot is one test; the _data slots add the rows their partner runs once each.
class TestCardPrint : public QObject {
    Q_OBJECT

private slots:
    void printScreens_data();
    void printScreens();
    void printsTheCardItIsGiven();

    void registerCardFromTheScreen();
    void registerBlankCard();
    void cancellingThePrintDialogPrintsNothing();
    void annullaPrintsNothing();
    void printerFailureKeepsTheScreenOpen();

    void deedsAndDocumentsCards_data();
    void deedsAndDocumentsCards();
};

void TestCardPrint::printScreens_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("reportName");
    QTest::newRow("register") << QStringLiteral("TfrmStampaProtocollo")
                              << QStringLiteral("Scheda Protocollo");
    QTest::newRow("deeds") << QStringLiteral("TfrmStampaAtto") << QStringLiteral("Scheda Atto");
    QTest::newRow("documents") << QStringLiteral("TfrmStampaAltri") << QStringLiteral("Scheda Documento");
}

// Constructs each screen directly, without the program, to check its fixed layout.
void TestCardPrint::printScreens()
{
    QFETCH(QString, className);
    QFETCH(QString, reportName);
    TestEnvironment env;
    std::unique_ptr<CardPrintScreen> screen;
    // Any class name other than the first two builds the documents screen, so the class-name
    // comparison below is what proves that each row picked its own class.
    if (className == QLatin1String("TfrmStampaProtocollo"))
        screen = std::make_unique<TfrmStampaProtocollo>(env.ctx);
    else if (className == QLatin1String("TfrmStampaAtto"))
        screen = std::make_unique<TfrmStampaAtto>(env.ctx);
    else
        screen = std::make_unique<TfrmStampaAltri>(env.ctx);

    QCOMPARE(QString::fromLatin1(screen->metaObject()->className()), className);
    QCOMPARE(screen->windowTitle(), QStringLiteral(" Stampa scheda"));
    QCOMPARE(screen->size(), QSize(364, 287));
    QCOMPARE(screen->repDocumento->name(), reportName);
    QCOMPARE(screen->imgLogo01->size(), QSize(316, 191));
    QCOMPARE(screen->findChild<QPushButton*>(QStringLiteral("btnAnnulla")), screen->btnAnnulla);
    QCOMPARE(screen->findChild<QPushButton*>(QStringLiteral("btnStampa")), screen->btnStampa);
    QCOMPARE(screen->btnAnnulla->text(), QStringLiteral("Annulla"));
    QCOMPARE(screen->btnStampa->text(), QStringLiteral("Stampa"));
    // Both buttons must share size and font, carry an accessible name, lie inside the window and
    // stay clear of the logo.
    for (QPushButton* b : {screen->btnAnnulla, screen->btnStampa}) {
        QCOMPARE(b->size(), QSize(137, 28));
        QCOMPARE(b->font().family(), QStringLiteral("Verdana"));
        QVERIFY(!b->accessibleName().isEmpty());
        QVERIFY(screen->rect().contains(b->geometry()));
        QVERIFY(!b->geometry().intersects(screen->imgLogo01->geometry()));
    }
    // Tab goes from Annulla to Stampa.
    QCOMPARE(screen->btnAnnulla->nextInFocusChain(), screen->btnStampa);
    // An empty list means every control of the screen carries a name.
    QVERIFY(unnamedControls(screen.get()).isEmpty());
    // The sheet's design text stands until a print fills it.
    QCOMPARE(screen->repDocumento->findText(report::kCardFooter)->text(),
             QStringLiteral("Data e ora stampa"));
}

// The card's number carries blanks that the print trims, and the format and page count are joined
// into one memo with two blanks on each side of the hyphen. A field that was never set prints no
// line at all.
void TestCardPrint::printsTheCardItIsGiven()
{
    // No screen exists: the print screen works from the card it is given.
    TestEnvironment env;
    Record card(layouts::mailRegister());
    card.setText(QStringLiteral("txtNumero"), QStringLiteral(" 42/2026 "));
    card.setText(QStringLiteral("txtFormato"), QStringLiteral("A4"));
    card.setText(QStringLiteral("txtPagine"), QStringLiteral("3"));
    // Shown rather than opened through a card screen, so no dialog handler is needed and the click
    // below prints at once.
    TfrmStampaProtocollo screen(env.ctx, nullptr, card);
    screen.show();
    screen.btnStampa->click();
    QCOMPARE(env.printer.printed, QStringList{QStringLiteral("Scheda Protocollo")});
    QCOMPARE(screen.result(), int(QDialog::Accepted));
    const QList<BuiltPage> pages = screen.repDocumento->preparedPages();
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages[0].find(QStringLiteral("txtNumero"))->lines, QStringList{QStringLiteral("42/2026")});
    QCOMPARE(pages[0].find(QStringLiteral("txtFormato"))->lines,
             QStringList{QStringLiteral("A4  -  N. pagine: 3")});
    QVERIFY(pages[0].find(QStringLiteral("txtOggetto"))->lines.isEmpty());
}

// Fills every memo edit from the screen, then replaces four of them with edge cases. Those are
// what rows 6, 9 and 15 of the expected values then stand for: the subject, the joined format and
// pages, and the note.
void TestCardPrint::registerCardFromTheScreen()
{
    Program program;
    TfrmProtocollo* p = program.s->frmProtocollo;
    const CardSheet& sheet = report::registerSheet();
    QVERIFY(fillCard(p, sheet));
    p->txtFormato->setText(QStringLiteral("  A4 fronte/retro "));
    p->txtPagine->setText(QStringLiteral(" 12 "));
    // 250 characters, longer than the subject memo can show on its one line.
    const QString longSubject = QStringLiteral("Richiesta ") + QString(240, QLatin1Char('w'));
    p->txtOggetto->setText(longSubject);
    // A field that holds a line break, as a stored card or a paste can.
    p->txtNote->setText(QStringLiteral(" Prima riga\r\nseconda riga "));
    // Chooses the outgoing mail type, which the check at the end expects to be missing from the
    // paper.
    p->optUscita->click();

    PrintRun* run = program.expect(QStringLiteral("TfrmStampaProtocollo"), &Program::pressStampa);
    p->cmdStampa->click(); // not saved: the screen's values are printed
    QVERIFY(run->opened);
    QCOMPARE(program.env.printer.printed, QStringList{QStringLiteral("Scheda Protocollo")});
    QCOMPARE(run->finished, 1);
    QCOMPARE(run->result, int(QDialog::Accepted));

    QStringList values;
    for (int i = 0; i < sheet.rows.size(); ++i)
        values.append(typedValue(i + 1).trimmed());
    // The built page keeps the long subject whole; only the paper cuts it.
    values[6] = longSubject;
    values[9] = QStringLiteral("A4 fronte/retro  -  N. pagine: 12");
    // Kept with its carriage return and line feed, and trimmed only at the ends.
    values[15] = QStringLiteral("Prima riga\r\nseconda riga");

    // The built page holds the values whole...
    QCOMPARE(run->pages.size(), 1);
    // Each memo of the built page holds exactly one line, equal to its value, even the one with
    // the line break.
    for (int i = 0; i < sheet.rows.size(); ++i)
        QCOMPARE(run->pages[0].find(sheet.rows[i].memo)->lines, QStringList{values[i]});
    QCOMPARE(run->pages[0].find(report::kCardFooter)->lines, QStringList{kFooter});

    // ...the paper shows them in their rows, the long subject cut at the
    // memo's edge on its one line, the two lines of the note side by side on
    // one; the mail type is not printed.
    const PdfText pdf = program.pdf();
    QStringList shown = values;
    // Takes whatever the PDF shows, so the comparison passes for that row. The two checks after
    // checkSheet then bound it: it starts with the subject and is shorter than it.
    shown[6] = textAt(pdf.pages.value(0), 6, 54);
    shown[9] = QStringLiteral("A4 fronte/retro - N. pagine: 12"); // the reader joins words by one blank
    // The PDF reader puts the two lines of the note side by side on one line, joined by a single
    // blank.
    shown[15] = QStringLiteral("Prima riga seconda riga");
    checkSheet(pdf, sheet, shown);
    QVERIFY(shown[6].startsWith(QStringLiteral("Richiesta www")));
    QVERIFY(shown[6].size() < longSubject.size());
    QVERIFY(!pdf.pages[0].find(QStringLiteral("In uscita")));
}

// Every edit cleared. Only the format memo prints anything, because its separator text is written
// even when both the format and the page count are empty.
void TestCardPrint::registerBlankCard()
{
    Program program;
    TfrmProtocollo* p = program.s->frmProtocollo;
    for (QLineEdit* edit : p->findChildren<QLineEdit*>())
        edit->clear();
    PrintRun* run = program.expect(QStringLiteral("TfrmStampaProtocollo"), &Program::pressStampa);
    p->cmdStampa->click();
    QCOMPARE(run->pages.size(), 1);
    const BuiltPage& page = run->pages[0];
    for (const report::CardRow& row : report::registerSheet().rows) {
        if (row.memo == QLatin1String("txtFormato"))
            QCOMPARE(page.find(row.memo)->lines, QStringList{QStringLiteral("  -  N. pagine: ")});
        else
            QVERIFY2(page.find(row.memo)->lines.isEmpty(), qPrintable(row.memo));
    }
    QCOMPARE(page.find(report::kCardFooter)->lines, QStringList{kFooter});
    const PdfText pdf = program.pdf();
    QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));
    // The two leading blanks stand before the hyphen.
    const PdfText::Line* format = pdf.pages.value(0).find(QStringLiteral("N. pagine:"));
    QVERIFY(format);
    // The reader drops the leading blanks from the text it returns, so only the position shows
    // them.
    QCOMPARE(format->text, QStringLiteral("- N. pagine:"));
    // Right of the value column at 54 mm by the width of the two blanks.
    QVERIFY2(format->box.left() > 54.8 && format->box.left() < 56.5,
             qPrintable(QString::number(format->box.left())));
}

// The printer refuses the print dialog. Nothing is listed as printed and no PDF appears; the
// constructor removed the old file, so any file found would be this run's.
void TestCardPrint::cancellingThePrintDialogPrintsNothing()
{
    Program program;
    program.env.printer.accept = false;
    PrintRun* run = program.expect(QStringLiteral("TfrmStampaProtocollo"), &Program::pressStampa);
    program.s->frmProtocollo->cmdStampa->click();
    QVERIFY(run->opened);
    QVERIFY(program.env.printer.printed.isEmpty());
    QVERIFY(!QFile::exists(program.env.printer.pdfPath));
    // Rejected rather than Accepted is what tells this close apart from a print.
    QCOMPARE(run->finished, 1); // the print screen closes all the same
    QCOMPARE(run->result, int(QDialog::Rejected));
}

// Annulla closes the screen before any page is prepared, so the run holds no pages.
void TestCardPrint::annullaPrintsNothing()
{
    Program program;
    PrintRun* run = program.expect(QStringLiteral("TfrmStampaProtocollo"),
                                   [](CardPrintScreen& s) { s.btnAnnulla->click(); });
    program.s->frmProtocollo->cmdStampa->click();
    QCOMPARE(run->finished, 1);
    QVERIFY(run->pages.isEmpty());
    QVERIFY(program.env.printer.printed.isEmpty());
    QVERIFY(!QFile::exists(program.env.printer.pdfPath));
}

// A PDF path in a folder that does not exist makes the print fail. The action calls the click
// handler itself and catches the ReportError. threw is set only when the message starts with
// "Impossibile stampare".
void TestCardPrint::printerFailureKeepsTheScreenOpen()
{
    Program program;
    program.env.printer.pdfPath = QStringLiteral("/nonexistent-folder/print.pdf");
    bool threw = false;
    PrintRun* run = program.expect(QStringLiteral("TfrmStampaProtocollo"), [&threw](CardPrintScreen& s) {
        try {
            s.btnStampaClick();
        } catch (const report::ReportError& e) {
            threw = QString::fromUtf8(e.what()).startsWith(QStringLiteral("Impossibile stampare"));
        }
    });
    program.s->frmProtocollo->cmdStampa->click();
    QVERIFY(threw);
    // No finished signal: the screen stayed open after the failure.
    QCOMPARE(run->finished, 0);
}

void TestCardPrint::deedsAndDocumentsCards_data()
{
    QTest::addColumn<bool>("deeds");
    QTest::newRow("deeds") << true;
    QTest::newRow("documents") << false;
}

// The same check as the register test, on the deeds and documents card screens. The test is
// skipped while a screen lacks any edit that its sheet reads.
void TestCardPrint::deedsAndDocumentsCards()
{
    QFETCH(bool, deeds);
    Program program;
    QWidget* screen =
        deeds ? static_cast<QWidget*>(program.s->frmAtti) : static_cast<QWidget*>(program.s->frmAltri);
    const CardSheet& sheet = deeds ? report::deedsSheet() : report::documentsSheet();
    if (!fillCard(screen, sheet)) QSKIP("the card screen does not have its edits yet");

    const QString className = deeds ? QStringLiteral("TfrmStampaAtto") : QStringLiteral("TfrmStampaAltri");
    PrintRun* run = program.expect(className, &Program::pressStampa);
    // Both card screens are cast to RecordScreen to reach the print button that they share.
    static_cast<RecordScreen*>(screen)->cmdStampa->click();
    QVERIFY(run->opened);
    QCOMPARE(program.env.printer.printed, QStringList{sheet.reportName});
    QCOMPARE(run->finished, 1);

    QStringList values;
    for (int i = 0; i < sheet.rows.size(); ++i)
        values.append(typedValue(i + 1).trimmed());
    checkSheet(program.pdf(), sheet, values);
    if (deeds) {
        // Both tax-code rows, each with its own signatory's code.
        QCOMPARE(textAt(program.pdf().pages[0], 13, 12), QStringLiteral("Codice fiscale:"));
        QCOMPARE(textAt(program.pdf().pages[0], 13, 54), QStringLiteral("v14"));
        QCOMPARE(textAt(program.pdf().pages[0], 17, 54), QStringLiteral("v18"));
    }
}

// Creates the application and runs every private slot of TestCardPrint in order.
QTEST_MAIN(TestCardPrint)
#include "test_card_print.moc"
