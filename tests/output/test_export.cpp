// The three export screens and the writer behind them, driven as a user
// would: the grid filled when the screen is shown, the spreadsheet written on
// cmdEsporta with its two questions, failures and the hand-over to the shell.
#include "SheetDocuments.h"
#include "support/TestSupport.h"

#include "output/SpreadsheetExport.h"
#include "output/SpreadsheetGrid.h"
#include "output/TfrmExpAltri.h"
#include "output/TfrmExpAtti.h"
#include "output/TfrmExpProtocollo.h"
#include "screens/TfrmMenuProtocollo.h"
#include "screens/TfrmProtocollo.h"
#include "shell/ScreenConventions.h"
#include "shell/Widgets.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>

#include <memory>

using testdata::Archive;
// Registers Archive as a metatype so that it can be a column type for QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(recordformat::Archive)

namespace {

// The status line text expected while the pointer has not yet moved over any control.
const QString kIdle = QStringLiteral("Esportazione archivio in Microsoft Excel.");

// Where the cards of one archive are read from and where its spreadsheet goes.
struct Target {
    QString archive;   // source file in the program folder
    QString sheetFile; // spreadsheet written into the program folder
    // Expected in the document's x:Name element.
    QByteArray worksheet;
};

// The register reads 2026.prt, the year file that Program puts into lblFile. The other two
// archives have fixed file names.
Target targetOf(Archive a)
{
    switch (a) {
    case Archive::Register:
        return {QStringLiteral("2026.prt"), QStringLiteral("Protocollo.xls"), "Protocollo Posta"};
    case Archive::Deeds:
        return {QStringLiteral("Atti.pro"), QStringLiteral("Atti.xls"), "Atti e Scritture"};
    case Archive::Documents:
        return {QStringLiteral("Altri_Documenti.pro"), QStringLiteral("Altri_Documenti.xls"),
                "Altri Documenti"};
    }
    return {};
}

// Card k: every field holds " c<k>f<i> " (blanks that the export drops), the
// flag field "Sì" or "No".
QList<QByteArray> sampleCard(Archive a, int k)
{
    // One text per field of the layout, so the card always fills every field.
    QList<QByteArray> c;
    const QList<recordformat::Field>& fields = recordformat::layout(a).fields;
    for (int i = 0; i < fields.size(); ++i) {
        // A field two bytes wide is taken as the flag. Odd k writes "Sì" in Windows-1252 and even
        // k writes "No"; any other field k = 2, i = 5 gets " c2f5 ".
        if (fields[i].width == 2)
            c.append(k % 2 ? "S\xec" : "No");
        else
            c.append(" c" + QByteArray::number(k) + "f" + QByteArray::number(i) + " ");
    }
    return c;
}

QByteArray archiveOf(Archive a, const QList<QList<QByteArray>>& cards)
{
    QByteArray bytes;
    // Records follow each other in the order given, so card 1 is the grid's first row. No cards
    // gives an empty archive.
    for (const auto& c : cards)
        bytes += testdata::record(a, c);
    return bytes;
}

// The program's screens and one export screen, shown as its card screen
// shows it; the register's year file is 2026.prt.
struct Program {
    // Puts the 2026 year file into the register screen's lblFile, as the year selection would.
    Program() { env.createScreens().frmProtocollo->lblFile->setText(env.file(QStringLiteral("2026.prt"))); }

    // Keeps the screen in the Program so that it lives as long as the test. Opening a second
    // screen destroys the first.
    ExportScreen* open(Archive a)
    {
        switch (a) {
        case Archive::Register:
            // The register screen is given the year file directly; the other two take no file
            // argument.
            screen =
                std::make_unique<TfrmExpProtocollo>(env.ctx, nullptr, env.file(QStringLiteral("2026.prt")));
            break;
        case Archive::Deeds:
            screen = std::make_unique<TfrmExpAtti>(env.ctx);
            break;
        case Archive::Documents:
            screen = std::make_unique<TfrmExpAltri>(env.ctx);
            break;
        }
        // Shown because the grid is filled only when the screen is shown.
        screen->show();
        return screen.get();
    }

    // The form of each message in the order it was shown, used to tell the two questions from the
    // plain failure message.
    QList<ShownMessage::Form> forms() const
    {
        QList<ShownMessage::Form> f;
        for (const ShownMessage& m : env.messages.shown)
            f.append(m.form);
        return f;
    }

    TestEnvironment env;
    std::unique_ptr<ExportScreen> screen;
};

// From the table's opening tag up to, but not including, the first "</tr>" after it: just the
// header row.
QByteArray header(const QByteArray& doc)
{
    const qsizetype from = doc.indexOf("<table x:str>");
    return doc.mid(from, doc.indexOf("</tr>", from) - from);
}

void moveOver(QWidget* w)
{
    // A move with no button pressed, at point (3, 3) inside the widget, sent straight to it. The
    // screen updates its status line from that move.
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

// Comma-separated values as the office suite writes them: quoted fields may
// hold commas, quotes (doubled) and line breaks.
QList<QStringList> parseCsv(const QString& text)
{
    // Splits by hand because quoted cells may hold commas, doubled quotes and line breaks. For
    // a,"b ""c""", it gives the cells a, b "c" and an empty cell.
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote adds one quote and skips the second; a single quote
            // ends the quoted part.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                cell += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row.append(cell);
            cell.clear();
        } else if (c == u'\n') {
            row.append(cell);
            rows.append(row);
            row.clear();
            cell.clear();
        } else if (c != u'\r') {
            cell += c;
        }
    }
    // Keeps a last row that has no line break after it. A trailing line break adds no empty row.
    if (!cell.isEmpty() || !row.isEmpty()) {
        row.append(cell);
        rows.append(row);
    }
    return rows;
}

} // namespace

class TestExport : public QObject {
    Q_OBJECT

private slots:
    // A small archive of each kind, exported whole: the document byte for
    // byte, the questions, and the file handed to the shell.
    void wholeArchive_data()
    {
        QTest::addColumn<Archive>("archive");
        QTest::newRow("register") << Archive::Register;
        QTest::newRow("deeds") << Archive::Deeds;
        QTest::newRow("documents") << Archive::Documents;
    }

    // Two sample cards exported whole. The whole document must match, byte for byte, the document
    // built from their fields in exportedFields order, trimmed.
    void wholeArchive()
    {
        QFETCH(Archive, archive);
        Program p;
        const Target t = targetOf(archive);
        p.env.write(t.archive, archiveOf(archive, {sampleCard(archive, 1), sampleCard(archive, 2)}));

        ExportScreen* s = p.open(archive);
        QCOMPARE(s->model()->rowCount(), 2);
        // Column 0 holds the card's running number, so the second row shows "2".
        QCOMPARE(s->model()->data(s->model()->index(1, 0)).toString(), QStringLiteral("2"));
        s->cmdEsporta->click();

        QList<QByteArrayList> rows;
        for (int k = 1; k <= 2; ++k) {
            const QList<QByteArray> card = sampleCard(archive, k);
            QByteArrayList row;
            for (int f : testdata::exportedFields(archive))
                row.append(card[f].trimmed());
            rows.append(row);
        }
        const QByteArray written = p.env.read(t.sheetFile);
        QCOMPARE(written, testdata::expectedDocument(t.worksheet, testdata::sheetHeaders(archive), rows));
        // The document is written as one line, with no line breaks between its tags.
        QVERIFY(!written.contains('\n') && !written.contains('\r'));

        // A Yes to the confirmation and a Yes to the done question, which asks about opening the
        // file. Both are shown as questions.
        QCOMPARE(p.env.messages.texts(), (QStringList{exportmsg::kConfirm, exportmsg::kDone}));
        QCOMPARE(p.forms(), (QList<ShownMessage::Form>{ShownMessage::Question, ShownMessage::Question}));
        // The written spreadsheet is handed to the shell once, as a local file URL.
        QCOMPARE(p.env.opener.urls, (QList<QUrl>{QUrl::fromLocalFile(p.env.file(t.sheetFile))}));
    }

    // No cards: the grid is empty, the archive file now exists, and the
    // document holds the head and the header row only.
    void emptyArchive_data() { wholeArchive_data(); }

    // Opening the screen with no archive file creates the file. Exporting then writes a document
    // with the head and the header row only.
    void emptyArchive()
    {
        QFETCH(Archive, archive);
        Program p;
        const Target t = targetOf(archive);
        ExportScreen* s = p.open(archive);
        QCOMPARE(s->model()->rowCount(), 0);
        QVERIFY(QFile::exists(p.env.file(t.archive)));
        s->cmdEsporta->click();
        // No rows passed, so the expected document ends its table right after the header row.
        QCOMPARE(p.env.read(t.sheetFile),
                 testdata::expectedDocument(t.worksheet, testdata::sheetHeaders(archive), {}));
    }

    // The grid of each screen: headers, widths, rows 21 high, alternating.
    void gridColumns_data()
    {
        QTest::addColumn<Archive>("archive");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QList<int>>("widths");
        QTest::newRow("register") << Archive::Register
                                  << QStringList{"N.",
                                                 "N. protocollo",
                                                 "Tipologia posta",
                                                 "Data registrazione",
                                                 "Ufficio",
                                                 "Operatore",
                                                 "Categoria",
                                                 "Collocazione documento cartaceo",
                                                 "Oggetto",
                                                 "Data spedizione",
                                                 "Data ricezione",
                                                 "Formato",
                                                 "N. pagine",
                                                 "Riferimenti",
                                                 "Note",
                                                 "Mittente",
                                                 "Recapito mittente",
                                                 "Destinatario",
                                                 "Recapito destinatario"}
                                  << QList<int>{60,  180, 250, 150, 250, 250, 250, 300, 300, 180,
                                                180, 250, 180, 300, 350, 250, 250, 250, 250};
        QTest::newRow("deeds") << Archive::Deeds
                               << QStringList{"N.",
                                              "Atto o scrittura",
                                              "Tipologia",
                                              "Luogo stipula",
                                              "Data stipula",
                                              "Ufficio territoriale",
                                              "Data registrazione",
                                              "Codice identificativo",
                                              "Durata",
                                              "Data scadenza",
                                              "Oggetto",
                                              "Primo firmatario",
                                              "Data nascita",
                                              "Luogo nascita",
                                              "Codice fiscale",
                                              "Secondo firmatario",
                                              "Data nascita",
                                              "Luogo nascita",
                                              "Codice fiscale",
                                              "Altri soggetti interessati",
                                              "Importo",
                                              "Cauzione",
                                              QString::fromUtf8("Modalità di pagamento"),
                                              "N. pagine",
                                              "Allegati",
                                              "Note"}
                               << QList<int>{60,  300, 250, 250, 180, 250, 180, 250, 200, 180, 350, 250, 180,
                                             250, 200, 250, 180, 250, 200, 350, 200, 200, 250, 180, 300, 300};
        QTest::newRow("documents") << Archive::Documents
                                   << QStringList{"N.",
                                                  "Documento",
                                                  "Protocollo n.",
                                                  "Produttore",
                                                  "Indirizzo produttore",
                                                  "Data produzione",
                                                  "Destinatario",
                                                  "Indirizzo destinatario",
                                                  "Data ricezione",
                                                  "Oggetto",
                                                  "Tipo documento",
                                                  "Classificazione",
                                                  "Fascicolo contenitore",
                                                  "Formato",
                                                  "N. pagine",
                                                  "Allegati",
                                                  "Riferimenti",
                                                  "Livello di riservatezza",
                                                  "Software di produzione",
                                                  "Luogo conservazione",
                                                  "Soggetti citati nel documento",
                                                  "Note",
                                                  "Da completare"}
                                   << QList<int>{60,  300, 160, 250, 300, 180, 250, 300, 180, 350, 250, 250,
                                                 250, 200, 180, 300, 300, 250, 250, 250, 300, 300, 120};
    }

    // The grid has one column more than the spreadsheet, "N." in front. Each header and width is
    // compared column by column.
    void gridColumns()
    {
        QFETCH(Archive, archive);
        QFETCH(QStringList, headers);
        QFETCH(QList<int>, widths);
        Program p;
        p.env.write(targetOf(archive).archive,
                    archiveOf(archive, {sampleCard(archive, 1), sampleCard(archive, 2)}));
        ExportScreen* s = p.open(archive);
        QTableView* grid = s->grdRecords;
        QCOMPARE(grid->model()->columnCount(), headers.size());
        for (int c = 0; c < headers.size(); ++c) {
            QCOMPARE(grid->model()->headerData(c, Qt::Horizontal).toString(), headers[c]);
            QCOMPARE(grid->columnWidth(c), widths[c]);
        }
        QCOMPARE(grid->size(), QSize(821, 409));
        // Row 1 is checked, so the height holds for rows after the first.
        QCOMPARE(grid->rowHeight(1), 21);
        QVERIFY(grid->alternatingRowColors());
        QCOMPARE(s->size(), QSize(862, 560));
    }

    // The deeds spreadsheet heads both signatories' columns alike, and calls
    // the grid's "N. pagine" "Pagine".
    void deedsHeaders()
    {
        // No archive file is written, so the export writes only the head and the header row. That
        // header row is all these checks read.
        Program p;
        ExportScreen* s = p.open(Archive::Deeds);
        s->cmdEsporta->click();
        const QByteArray head = header(p.env.read(QStringLiteral("Atti.xls")));
        QCOMPARE(head.count(">Data nascita</td>"), 2);
        QCOMPARE(head.count(">Luogo nascita</td>"), 2);
        QCOMPARE(head.count(">Codice fiscale</td>"), 2);
        QVERIFY(head.contains("width=200>Pagine</td>"));
        QVERIFY(!head.contains("N. pagine"));
        // Column 23 of the grid, counting "N.", keeps the name that the spreadsheet header changes
        // to "Pagine".
        QCOMPARE(s->grdRecords->model()->headerData(23, Qt::Horizontal).toString(),
                 QStringLiteral("N. pagine"));
    }

    // The register's cards come from the file the year selection put into
    // the register screen's lblFile, whatever other years hold.
    void registerSourceIsTheOpenYear()
    {
        // The 1999 file holds one card whose field 0 is "12/1999", and 2026 holds a different
        // card. Finding that value shows the export read the year that was opened.
        Program p;
        QList<QByteArray> old = sampleCard(Archive::Register, 7);
        old[0] = "12/1999";
        p.env.write(QStringLiteral("1999.prt"), archiveOf(Archive::Register, {old}));
        p.env.write(QStringLiteral("2026.prt"),
                    archiveOf(Archive::Register, {sampleCard(Archive::Register, 1)}));
        TfrmMenuProtocollo* menu = p.env.screens().frmMenuProtocollo;
        menu->txtAnnoPreventivi->setText(QStringLiteral("1999"));
        menu->btnApriPreventivi->click();
        QLabel* lblFile = p.env.screens().frmProtocollo->lblFile;
        QCOMPARE(lblFile->text(), p.env.file(QStringLiteral("1999.prt")));
        lblFile->setText(QStringLiteral("  ") + lblFile->text() + QStringLiteral(" ")); // handed over trimmed

        // Opened by the register screen's own button, which hands the file over.
        int rows = -1;
        QString date;
        // insert replaces any handler for the same class, like the assignment in Program::expect.
        p.env.dialogs.handlers.insert(QStringLiteral("TfrmExpProtocollo"), [&](QDialog& d) {
            auto& s = static_cast<ExportScreen&>(d);
            // Shown so that the grid is filled before its rows are counted.
            s.show();
            rows = s.model()->rowCount();
            // Column 1 is the card's field 0, since column 0 holds the running number.
            date = s.model()->data(s.model()->index(0, 1)).toString();
            s.cmdEsporta->click();
        });
        p.env.screens().frmProtocollo->cmdEsporta->click();
        // Only the export dialog opened; no other screen came up along the way.
        QCOMPARE(p.env.dialogs.opened, QStringList{QStringLiteral("TfrmExpProtocollo")});
        QCOMPARE(rows, 1);
        QCOMPARE(date, QStringLiteral("12/1999"));
        QVERIFY(p.env.read(QStringLiteral("Protocollo.xls")).contains(">12/1999</td>"));
    }

    // No to the first question writes nothing; No to the second leaves the
    // new file unopened.
    void answers_data()
    {
        // Each row gives the two answers in order. In the "no export" row the second answer is
        // never asked for.
        QTest::addColumn<bool>("first");
        QTest::addColumn<bool>("second");
        QTest::newRow("no export") << false << true;
        QTest::newRow("export, do not open") << true << false;
    }

    void answers()
    {
        QFETCH(bool, first);
        QFETCH(bool, second);
        Program p;
        p.env.write(QStringLiteral("Atti.pro"), archiveOf(Archive::Deeds, {sampleCard(Archive::Deeds, 1)}));
        // A spreadsheet already in place, so that a No can be seen to leave it byte for byte.
        const QByteArray before = "an earlier spreadsheet";
        p.env.write(QStringLiteral("Atti.xls"), before);
        p.env.messages.answers = {first, second};

        p.open(Archive::Deeds)->cmdEsporta->click();

        const QByteArray after = p.env.read(QStringLiteral("Atti.xls"));
        if (first) {
            QVERIFY(after.startsWith("<html") && after.contains(">c1f0</td>"));
            QCOMPARE(p.env.messages.texts(), (QStringList{exportmsg::kConfirm, exportmsg::kDone}));
        } else {
            QCOMPARE(after, before);
            QCOMPARE(p.env.messages.texts(), QStringList{exportmsg::kConfirm});
        }
        // The file is opened in neither row: the first row never writes, and the second answers No
        // to opening.
        QVERIFY(p.env.opener.urls.isEmpty());
    }

    // A spreadsheet that cannot be written: the plain message, no second
    // question, nothing opened.
    void writeFailure_data()
    {
        QTest::addColumn<bool>("diskFull");
        QTest::newRow("file cannot be opened") << false;
        QTest::newRow("disk full while writing") << true;
    }

    // Two ways to make the write fail. Either the spreadsheet is a link to /dev/full, so opening
    // works and writing fails, or an existing file is made read-only. Each row is skipped where
    // its setup cannot be made.
    void writeFailure()
    {
        QFETCH(bool, diskFull);
        Program p;
        p.env.write(QStringLiteral("2026.prt"),
                    archiveOf(Archive::Register, {sampleCard(Archive::Register, 1)}));
        const QString sheet = p.env.file(QStringLiteral("Protocollo.xls"));
        std::unique_ptr<ReadOnlyGuard> guard;
        if (diskFull) {
            if (!QFile::exists(QStringLiteral("/dev/full"))) QSKIP("no /dev/full here");
            QVERIFY(QFile::link(QStringLiteral("/dev/full"), sheet));
        } else {
            p.env.write(QStringLiteral("Protocollo.xls"), "locked");
            guard = std::make_unique<ReadOnlyGuard>(sheet);
            if (!guard->active()) QSKIP("cannot make a file read-only here");
        }

        p.open(Archive::Register)->cmdEsporta->click();

        // The failure replaces the done question, and it is shown as a plain message.
        QCOMPARE(p.env.messages.texts(), (QStringList{exportmsg::kConfirm, exportmsg::kFailure}));
        QCOMPARE(p.forms(), (QList<ShownMessage::Form>{ShownMessage::Question, ShownMessage::Plain}));
        QVERIFY(p.env.opener.urls.isEmpty());
        // Only the read-only case can compare content, since the linked file cannot be read back
        // as written.
        if (!diskFull) QCOMPARE(p.env.read(QStringLiteral("Protocollo.xls")), QByteArray("locked"));
    }

    // A grid edit, even one still open in its editor, reaches the
    // spreadsheet and never the archive.
    void editsReachOnlyTheSpreadsheet()
    {
        // The typed text is still in an open editor when cmdEsporta is clicked, so the export must
        // take the text from that editor.
        Program p;
        const QByteArray archive = archiveOf(Archive::Deeds, {sampleCard(Archive::Deeds, 1)});
        p.env.write(QStringLiteral("Atti.pro"), archive);
        ExportScreen* s = p.open(Archive::Deeds);
        const QModelIndex office = s->model()->index(0, 5); // "Ufficio territoriale", editable
        s->grdRecords->setCurrentIndex(office);
        s->grdRecords->edit(office);
        auto* editor = qobject_cast<QLineEdit*>(s->grdRecords->indexWidget(office));
        QVERIFY(editor);
        editor->setText(QStringLiteral("Ufficio di Forlì & Cesena"));

        s->cmdEsporta->click();

        // The ampersand is written as &amp; and the accented letter as one Windows-1252 byte.
        QVERIFY(p.env.read(QStringLiteral("Atti.xls")).contains(">Ufficio di Forl\xec &amp; Cesena</td>"));
        // The archive is compared with the bytes written before the edit, so the edit did not
        // touch it.
        QCOMPARE(p.env.read(QStringLiteral("Atti.pro")), archive);
    }

    // Exporting the register and then the summary leaves the summary's rows
    // and worksheet in Protocollo.xls.
    void summaryReplacesRegisterExport()
    {
        // Writes the register spreadsheet first, then calls exportGrid directly on a 19-column
        // model with a new worksheet name.
        Program p;
        p.env.write(QStringLiteral("2026.prt"),
                    archiveOf(Archive::Register, {sampleCard(Archive::Register, 1)}));
        p.open(Archive::Register)->cmdEsporta->click();
        QVERIFY(p.env.read(QStringLiteral("Protocollo.xls")).contains(">c1f0</td>"));

        // 19 columns, the register's 18 plus column 0, which the expected cells below leave out.
        QStandardItemModel summary(1, 19);
        for (int c = 0; c < 19; ++c)
            summary.setData(summary.index(0, c), QStringLiteral(" s%1 ").arg(c));
        exportGrid(p.env.ctx, p.screen.get(), SheetKind::Register, QStringLiteral("Protocollo Documenti"),
                   summary);

        QByteArrayList cells;
        // Columns 1 to 18 only, trimmed: " s1 " becomes "s1".
        for (int c = 1; c <= 18; ++c)
            cells.append("s" + QByteArray::number(c));
        // Compared whole, so neither the register's rows nor its worksheet name can remain.
        QCOMPARE(p.env.read(QStringLiteral("Protocollo.xls")),
                 testdata::expectedDocument("Protocollo Documenti", testdata::sheetHeaders(Archive::Register),
                                            {cells}));
    }

    // Status line, guide and exit; every control named for assistive
    // technology.
    void screenControls()
    {
        // Moves the pointer over each control and reads the status line.
        Program p;
        ExportScreen* s = p.open(Archive::Documents);
        QCOMPARE(s->windowTitle(), QStringLiteral(" Esporta archivio altri documenti in Microsoft Excel"));
        QCOMPARE(s->panInfo->text(), kIdle);
        moveOver(s->cmdEsporta);
        QCOMPARE(s->panInfo->text(), QStringLiteral("Esporta l'archivio in formato Microsoft Excel."));
        moveOver(s->grdRecords->viewport());
        QCOMPARE(s->panInfo->text(), QString());
        moveOver(s->cmdEsporta);
        moveOver(s->grdRecords->horizontalHeader()->viewport());
        QCOMPARE(s->panInfo->text(), QString());
        moveOver(s->cmdEsci);
        QCOMPARE(s->panInfo->text(), QStringLiteral("Esci da questo ambiente di lavoro."));
        // The window and its decorative surfaces blank the line too.
        for (QWidget* surface : QList<QWidget*>{s, s->panContainer, s->shpSfondo, s->shpInfo}) {
            moveOver(s->cmdGuida);
            QCOMPARE(s->panInfo->text(),
                     QStringLiteral("Visualizza la pagina della guida sensibile al contesto."));
            moveOver(surface);
            QVERIFY2(s->panInfo->text().isEmpty(), qPrintable(surface->objectName()));
        }
        // Pictures and labels without a handler leave it as it is.
        moveOver(s->cmdEsporta);
        // The logo has no handler, so the text set over cmdEsporta stays.
        moveOver(s->imgLogo);
        QCOMPARE(s->panInfo->text(), QStringLiteral("Esporta l'archivio in formato Microsoft Excel."));
        QCOMPARE(s->panInfo->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(s->panInfo->font().pointSize(), 12);
        QVERIFY(!s->panInfo->wordWrap());
        QCOMPARE(s->imgLogo->size(), QSize(505, 55));
        QVERIFY2(unnamedControls(s).isEmpty(), qPrintable(unnamedControls(s).join(u' ')));

        // The guide opens as a dialog while the export screen stays visible. Esci then hides the
        // screen.
        s->cmdGuida->click();
        QCOMPARE(p.env.dialogs.opened, QStringList{QStringLiteral("TfrmGuida")});
        QVERIFY(s->isVisible());
        s->cmdEsci->click();
        QVERIFY(!s->isVisible());
    }

    // The file opened by an office suite shows every card's text as it is:
    // no number, date or formula made of it, no markup swallowed.
    void officeSuiteShowsTheText()
    {
        // Skipped where no office suite is installed.
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty()) QSKIP("no office suite installed");
        Program p;
        // Texts that a spreadsheet could take for numbers, dates, percentages, formulas or markup.
        // There are 18, one for each exported register field.
        const QList<QByteArray> texts = {"0012",         "a<b c",       "=1+1",    "12/12/2026", "S\xec & no",
                                         "1,5",          "3.000",       "-5",      "TRUE",       "1e5",
                                         "R&S <b>x</b>", "50%",         "\x80 10", "'quoted",    "+39 0543",
                                         "00123/2026",   "=SUM(A1:A2)", "@home"};
        QList<QByteArray> card = texts;
        // The fields past the 18 texts stay empty.
        card.resize(25);
        p.env.write(QStringLiteral("2026.prt"), archiveOf(Archive::Register, {card}));
        p.open(Archive::Register)->cmdEsporta->click();

        QTemporaryDir out;
        QProcess convert;
        // A profile inside the temporary directory keeps the conversion from using any existing
        // user profile. The filter options ask for the separator, quote and encoding that parseCsv
        // and fromUtf8 below read.
        convert.start(
            soffice,
            {QStringLiteral("-env:UserInstallation=file://") + out.filePath(QStringLiteral("profile")),
             QStringLiteral("--headless"), QStringLiteral("--convert-to"),
             QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"), QStringLiteral("--outdir"),
             out.path(), p.env.file(QStringLiteral("Protocollo.xls"))});
        // Waits up to three minutes for the conversion to finish.
        QVERIFY(convert.waitForFinished(180000));
        QFile csv(out.filePath(QStringLiteral("Protocollo.csv")));
        // On failure the message shows what the office suite wrote to its error output.
        QVERIFY2(csv.open(QIODevice::ReadOnly), convert.readAllStandardError().constData());
        const QList<QStringList> rows = parseCsv(QString::fromUtf8(csv.readAll()));

        // The header row and the one card, with nothing added.
        QCOMPARE(rows.size(), 2);
        QStringList headers;
        for (const auto& h : testdata::sheetHeaders(Archive::Register))
            headers.append(QString::fromLatin1(h.first));
        QCOMPARE(rows[0], headers);
        QStringList expected;
        for (const QByteArray& t : texts)
            expected.append(t == "\x80 10" ? QString::fromUtf8("€ 10") : QString::fromLatin1(t));
        QCOMPARE(rows[1], expected);
    }
};

// Creates the application and runs every private slot of TestExport.
QTEST_MAIN(TestExport)
#include "test_export.moc"
