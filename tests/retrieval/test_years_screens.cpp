// The register search over every year, the deadlines screen and the
// launcher's reminder, and the column headers of the lists, driven through
// their controls against archives written by the record format of
// tests/support.
#include "ListClicks.h"
#include "RetrievalCards.h"

#include "PdfText.h"
#include "support/TestSupport.h"

#include "archives/ArchiveDefinition.h"
#include "retrieval/ListHeader.h"
#include "retrieval/TfrmDaRegistrare.h"
#include "retrieval/TfrmScadenze.h"
#include "retrieval/TfrmTrovaProtocollo.h"
#include "screens/TfrmAtti.h"
#include "screens/TfrmMenuProtocollo.h"
#include "screens/TfrmProtocollo.h"
#include "shell/TfrmAvvio.h"
#include "shell/TfrmPassword.h"
#include "shell/Widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace fixture;

namespace {

const QString kYes = QStringLiteral("S\u00EC");

// The program logged in, with the register of 2026 open as a user opens it.
struct Program {
    Program()
    {
        env.installPasswordFile();
        s = &env.createScreens();
    }
    void login()
    {
        s->frmPassword->show();
        s->frmPassword->txtPassword->setText(QStringLiteral("PortonediEntra"));
        s->frmPassword->cmdOK->click();
    }
    TfrmProtocollo* openRegister(const QString& year)
    {
        login();
        s->frmAvvio->imgPosta->click();
        s->frmMenuProtocollo->txtAnnoPreventivi->setText(year);
        s->frmMenuProtocollo->btnApriPreventivi->click();
        return s->frmProtocollo;
    }

    TestEnvironment env;
    Screens* s = nullptr;
};

void pressCerca(SearchScreen& screen)
{
    QTest::mousePress(screen.btnCerca, Qt::LeftButton);
    QTest::mouseRelease(screen.btnCerca, Qt::LeftButton);
}

void clickSection(ListHeader* header, int section)
{
    const QPoint at(header->sectionViewportPosition(section) + 4, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

// The protocol number heading each register line, wherever the line starts.
QStringList numbers(const QStringList& lines)
{
    QStringList out;
    for (const QString& line : lines) {
        const qsizetype at = line.indexOf(QStringLiteral("Prot. n. ")) + 9;
        out << line.mid(at, 14).trimmed();
    }
    return out;
}

// The printed lines of a one-page list, each read across its pieces.
QStringList printedLines(const QString& pdfPath)
{
    const PdfText pdf = PdfText::read(pdfPath);
    if (!pdf.error.isEmpty() || pdf.pages.isEmpty()) return {pdf.error};
    return pdf.pages[0].rowsStartingAt(10 + 3);
}

QStringList simplified(const QStringList& lines)
{
    QStringList out;
    for (const QString& l : lines)
        out << l.simplified();
    return out;
}

// With FASCIVO_KEEP_SHOTS naming a folder, the screens as they look are kept there.
void keepShot(QWidget* w, const char* name)
{
    const QString folder = qEnvironmentVariable("FASCIVO_KEEP_SHOTS");
    if (folder.isEmpty()) return;
    QApplication::processEvents();
    w->grab().save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}

} // namespace

class YearsScreens : public QObject {
    Q_OBJECT
private slots:
    void allYearsSearchOpensTheCardInItsYear();
    void headersSortTheListAndPrintFollows();
    void deadlinesViewAndLauncherReminder();
    void largeDeedsArchiveIsCountedAside();
    void launcherWithoutDeadlinesShowsNoBadge();
};

void YearsScreens::allYearsSearchOpensTheCardInItsYear()
{
    Program app;
    TestEnvironment& env = app.env;
    QVERIFY(writeFile(env.file("2026.prt"), {registerCard("1", "02/01/2026", "Circolare"),
                                             registerCard("2", "03/01/2026", "Contratto di locazione")}));
    QVERIFY(writeFile(env.file("2024.prt"), {registerCard("1", "02/01/2024", "Preventivo"),
                                             registerCard("7", "09/01/2024", "Contratto di fornitura")}));
    // A year that cannot be read: a folder under a register's name.
    QVERIFY(QDir(env.folder()).mkdir(QStringLiteral("2025.prt")));
    TfrmProtocollo* reg = app.openRegister(QStringLiteral("2026"));
    QCOMPARE(reg->windowTitle(), QStringLiteral(" Fascivo - Protocollo Posta anno 2026"));

    QStringList lines, byNumber, messagesAfterListing;
    QString count;
    int found = -1;
    bool tickedAtFirst = true;
    env.dialogs.handlers[QStringLiteral("TfrmTrovaProtocollo")] = [&](QDialog& d) {
        auto& t = static_cast<TfrmTrovaProtocollo&>(d);
        t.show();
        tickedAtFirst = t.chkTuttiAnni->isChecked();
        t.chkTuttiAnni->click();
        keepShot(&t, "trova_protocollo");
        QTest::keyClicks(t.filter(QStringLiteral("txtOggetto")), QStringLiteral("contratto"));
        pressCerca(t);
        lines = t.lineTexts();
        count = t.lblTrovate->text();
        keepShot(&t, "tutti_gli_anni");
        messagesAfterListing = env.messages.texts();
        // Sorted by number, each number takes the year of its file.
        clickSection(t.hdrRecords, 1);
        byNumber = t.lineTexts();
        t.txtTrova->setText(QStringLiteral("fornitura"));
        t.btnTrova->click();
        found = t.selectedRow();
        doubleClick(t.lstRecords, found);
    };
    reg->cmdTrova->click();

    QVERIFY(!tickedAtFirst);
    // Newest year first, each line after its year; the unreadable year is
    // named once the list is there, and the count counts every year.
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].startsWith(QStringLiteral("2026  Prot. n. 2 ")), qPrintable(lines[0]));
    QVERIFY2(lines[1].startsWith(QStringLiteral("2024  Prot. n. 7 ")), qPrintable(lines[1]));
    QCOMPARE(count, QStringLiteral("Il presente riepilogo contiene 2 schede."));
    QCOMPARE(messagesAfterListing.size(), 1);
    QVERIFY(messagesAfterListing[0].contains(QStringLiteral("2025.prt")));
    QVERIFY(!messagesAfterListing[0].contains(QStringLiteral("2024.prt")));
    QCOMPARE(byNumber, (QStringList{lines[1], lines[0]}));
    QCOMPARE(found, 0);

    // The card opened in its own year's register, as the year selection opens one.
    QCOMPARE(reg->registerFile(), env.file("2024.prt"));
    QCOMPARE(reg->windowTitle(), QStringLiteral(" Fascivo - Protocollo Posta anno 2024"));
    QCOMPARE(reg->accessibleName(), reg->windowTitle());
    QCOMPARE(reg->txtNumero->text(), QStringLiteral("7"));
    QCOMPARE(reg->lblPosizione->text(), QStringLiteral("2"));
    // A save goes into that year's file, and the year shown stays untouched.
    const QByteArray before2026 = env.read("2026.prt");
    reg->txtNote->setText(QStringLiteral("Rinnovata"));
    reg->cmdSalva->click();
    QCOMPARE(storedText(env.read("2024.prt"), Archive::Register, 1, u"txtNote"), QStringLiteral("Rinnovata"));
    QCOMPARE(env.read("2026.prt"), before2026);
}

void YearsScreens::headersSortTheListAndPrintFollows()
{
    Program app;
    TestEnvironment& env = app.env;
    QVERIFY(
        writeFile(env.file("2026.prt"),
                  {registerCard("100", "05/01/2026", "Quarto"), registerCard("2", "20/01/2026", "Secondo"),
                   registerCard("10", "01/02/2026", "Terzo"), registerCard("1", "10/01/2026", "Primo")}));
    TfrmProtocollo* reg = app.openRegister(QStringLiteral("2026"));
    // Opened as the register's Trova opens it.
    TfrmTrovaProtocollo t(env.ctx, reg, reg->registerFile());
    t.setTag(QStringLiteral("protocollo"));
    reg->takeCardsFrom(t);
    t.show();
    t.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&t));
    pressCerca(t);
    // The list order of the lines first, no column marked.
    QCOMPARE(numbers(t.lineTexts()), (QStringList{"1", "10", "100", "2"}));
    QVERIFY(!t.hdrRecords->isSortIndicatorShown());
    QCOMPARE(t.hdrRecords->model()->headerData(0, Qt::Horizontal).toString(),
             QStringLiteral("N. protocollo"));

    clickSection(t.hdrRecords, 0);
    QCOMPARE(numbers(t.lineTexts()), (QStringList{"1", "2", "10", "100"}));
    QCOMPARE(t.hdrRecords->sortIndicatorOrder(), Qt::AscendingOrder);
    keepShot(&t, "ordinato");
    clickSection(t.hdrRecords, 0);
    QCOMPARE(numbers(t.lineTexts()), (QStringList{"100", "10", "2", "1"}));
    // Ctrl and the column's number: the registration dates, by the calendar.
    QTest::keyClick(&t, Qt::Key_2, Qt::ControlModifier);
    QCOMPARE(numbers(t.lineTexts()), (QStringList{"100", "1", "2", "10"}));
    QCOMPARE(t.hdrRecords->sortIndicatorSection(), 1);
    QTest::keyClick(&t, Qt::Key_1, Qt::ControlModifier);
    QCOMPARE(numbers(t.lineTexts()), (QStringList{"1", "2", "10", "100"}));

    // Quick find and print follow the order on screen.
    t.txtTrova->setText(QStringLiteral("Terzo"));
    t.btnTrova->click();
    QCOMPARE(t.selectedRow(), 2);
    PrintFolder prints;
    env.printer.pdfPath = prints.file(QStringLiteral("ordine.pdf"));
    t.btnStampa->click();
    QCOMPARE(printedLines(env.printer.pdfPath), simplified(t.lineTexts()));

    // A double click on a sorted line still loads its own card.
    doubleClick(t.lstRecords, 2);
    QCOMPARE(reg->txtNumero->text(), QStringLiteral("10"));
    QCOMPARE(reg->lblPosizione->text(), QStringLiteral("3"));

    // The pending lists have the headers too: deeds by date of signing.
    QVERIFY(writeFile(env.file("Atti.pro"),
                      {dueDeed("Atto A", "", kYes, "02/01/2025"), dueDeed("Atto B", "", kYes, "15/12/2024"),
                       dueDeed("Atto C", "", kYes, "01/01/2026")}));
    TfrmDaRegistrare pending(env.ctx, app.s->frmAtti);
    pending.show();
    clickSection(pending.hdrRecords, 1);
    QStringList names;
    for (const QString& line : pending.lineTexts())
        names << line.left(6);
    QCOMPARE(names, (QStringList{"Atto B", "Atto A", "Atto C"}));
}

void YearsScreens::deadlinesViewAndLauncherReminder()
{
    Program app;
    TestEnvironment& env = app.env;
    env.clock.current = QDateTime(QDate(2026, 12, 12), QTime(9, 0));
    QVERIFY(
        writeFile(env.file("Atti.pro"),
                  {dueDeed(QStringLiteral("Locazione negozio"), QStringLiteral("22/12/2026")),
                   dueDeed(QStringLiteral("Comodato auto"), QStringLiteral("02/12/2026")),
                   dueDeed(QStringLiteral("Mutuo"), QStringLiteral("01/06/2027")),
                   dueDeed(QStringLiteral("Servit\u00F9"), QStringLiteral("31/11/2026")),
                   dueDeed(QStringLiteral("Compravendita"), QString(), kYes, QStringLiteral("01/12/2026"))}));
    Card verbale(Archive::Documents);
    verbale.set(u"txtDocumento", QStringLiteral("Verbale assemblea"))
        .set(u"chkDaCompletare", kYes)
        .set(u"txtDataPro", QStringLiteral("05/12/2026"));
    QVERIFY(writeFile(env.file("Altri_Documenti.pro"), {verbale}));

    // After login the tile carries the count and its button says it; nothing pops up.
    app.login();
    TfrmAvvio* launcher = app.s->frmAvvio;
    QVERIFY(launcher->isVisible());
    QVERIFY(launcher->lblAvvisoScadenze->isVisible());
    QCOMPARE(launcher->lblAvvisoScadenze->text(), QStringLiteral("2"));
    QCOMPARE(launcher->btnScadenze->accessibleDescription(),
             QStringLiteral("2 atti in scadenza entro 30 giorni"));
    QVERIFY(env.messages.shown.isEmpty());
    QVERIFY(env.dialogs.opened.isEmpty());
    keepShot(launcher, "avvio");

    launcher->btnScadenze->click();
    TfrmScadenze* view = app.s->frmScadenze;
    QVERIFY(view->isVisible());
    QVERIFY(!launcher->isVisible());
    QCOMPARE(view->windowTitle(), QStringLiteral(" Fascivo - Scadenze"));
    QVERIFY(view->opt30->isChecked());
    const QStringList lines = view->lineTexts();
    QCOMPARE(lines.size(), 4);
    const struct {
        const char* what;
        const char* name;
        const char* date;
        const char* days;
    } expected[] = {{"Scaduto", "Comodato auto", "02/12/2026", "-10"},
                    {"In scadenza", "Locazione negozio", "22/12/2026", "10"},
                    {"Da registrare", "Compravendita", "01/12/2026", "-11"},
                    {"Da completare", "Verbale assemblea", "05/12/2026", "-7"}};
    for (int i = 0; i < 4; ++i) {
        const QStringList parts = lines[i].split(QStringLiteral("  "), Qt::SkipEmptyParts);
        QStringList trimmed;
        for (const QString& p : parts)
            trimmed << p.trimmed();
        QCOMPARE(trimmed,
                 (QStringList{expected[i].what, expected[i].name, expected[i].date, expected[i].days}));
    }
    // The date that does not convert is listed apart, never dropped.
    QCOMPARE(view->invalidTexts().size(), 1);
    QVERIFY(view->invalidTexts()[0].contains(QStringLiteral("Servit\u00F9")));
    QVERIFY(view->invalidTexts()[0].contains(QStringLiteral("data non valida")));
    QCOMPARE(view->lblTotale->text(), QStringLiteral("Voci in elenco: 4; atti scaduti: 1."));
    keepShot(view, "scadenze");

    // The export writes the lines in the order shown, the wrong date after them.
    view->btnEsporta->click();
    const QByteArray sheet = env.read(QStringLiteral("Scadenze.xls"));
    QList<qsizetype> at;
    for (const char* name :
         {"Comodato auto", "Locazione negozio", "Compravendita", "Verbale assemblea", "Servit"})
        at << sheet.indexOf(name);
    QVERIFY2(at[0] > 0 && std::is_sorted(at.begin(), at.end()), sheet.left(300).constData());
    QVERIFY(sheet.contains(">-10</td>"));

    // Sorted by the days left, then back.
    clickSection(view->hdrRecords, 3);
    QVERIFY(view->lineTexts()[0].contains(QStringLiteral("Compravendita")));
    QVERIFY(view->lineTexts()[3].contains(QStringLiteral("Locazione negozio")));

    // A typed period; a wrong one is refused with a warning.
    view->optPeriodo->click();
    view->txtDal->setText(QStringLiteral("01/01/2027"));
    view->txtAl->setText(QStringLiteral("30/06/2027"));
    view->btnMostra->click();
    QVERIFY(view->lineTexts()[0].startsWith(QStringLiteral("In scadenza")));
    QVERIFY(view->lineTexts()[0].contains(QStringLiteral("Mutuo")));
    view->txtAl->setText(QStringLiteral("31/12/2026"));
    view->btnMostra->click();
    QCOMPARE(env.messages.last(), TfrmScadenze::kReversedPeriod);
    view->opt30->click();
    QCOMPARE(view->lineTexts(), lines);

    // A double click opens the card on its screen.
    doubleClick(view->lstRecords, 1);
    TfrmAtti* deeds = app.s->frmAtti;
    QVERIFY(deeds->isVisible());
    QVERIFY(!view->isVisible());
    QCOMPARE(deeds->txtAtto->text(), QStringLiteral("Locazione negozio"));
    QCOMPARE(deeds->lblPosizione->text(), QStringLiteral("1"));
    deeds->close();
    QVERIFY(launcher->isVisible());
}

// A deeds archive too large to read at once is counted while the launcher
// answers; the badge comes when the count does.
void YearsScreens::largeDeedsArchiveIsCountedAside()
{
    Program app;
    app.env.clock.current = QDateTime(QDate(2026, 12, 12), QTime(9, 0));
    const QString deeds = app.env.file("Atti.pro");
    QVERIFY(writeFile(deeds, {dueDeed(QStringLiteral("Locazione negozio"), QStringLiteral("22/12/2026")),
                              dueDeed(QStringLiteral("Mutuo"), QStringLiteral("01/06/2027")),
                              dueDeed(QStringLiteral("Comodato auto"), QStringLiteral("02/12/2026"))}));
    {
        // Blank cards after them, past the size counted at once.
        QFile file(deeds);
        QVERIFY(file.open(QIODevice::Append));
        const qint64 size = archives::deeds().recordSize();
        const QByteArray blanks((TfrmAvvio::kCountAtOnce / size + 1) * size, '\0');
        QCOMPARE(file.write(blanks), blanks.size());
    }
    app.login();
    TfrmAvvio* launcher = app.s->frmAvvio;
    QVERIFY(launcher->isVisible());
    QVERIFY(launcher->countingDeeds());
    QVERIFY(!launcher->lblAvvisoScadenze->isVisible());
    QTRY_VERIFY(!launcher->countingDeeds());
    QCOMPARE(launcher->expiringDeeds(), 2);
    QVERIFY(launcher->lblAvvisoScadenze->isVisible());
    QCOMPARE(launcher->btnScadenze->accessibleDescription(), QStringLiteral("2 atti in scadenza entro 30 giorni"));
    keepShot(launcher, "avvio-conteggio");
}

void YearsScreens::launcherWithoutDeadlinesShowsNoBadge()
{
    Program app;
    QVERIFY(writeFile(app.env.file("Atti.pro"),
                      {dueDeed(QStringLiteral("Mutuo"), QStringLiteral("01/06/2030"))}));
    app.login();
    QVERIFY(!app.s->frmAvvio->lblAvvisoScadenze->isVisible());
    QCOMPARE(app.s->frmAvvio->btnScadenze->accessibleDescription(), TfrmAvvio::kDeadlinesHint);
}

QTEST_MAIN(YearsScreens)
#include "test_years_screens.moc"
