/*
 * Plants faults in the archive files of a test folder and checks what the archive checking dialog
 * makes of them. plantFaults writes the deeds file and one register year, and kExpected holds the
 * report that those files must produce, one line per entry. The tests read that report, print it,
 * repair the one fault the dialog can fix, and reach the dialog and the backup buttons from the
 * launcher. Message boxes, file choosers, the printer and opened dialogs are all answered through
 * the TestEnvironment, so nothing waits on a user.
 */
#include "shell/TfrmAvvio.h"
#include "shell/Widgets.h"
#include "support/PdfText.h"
#include "support/RecordFormat.h"
#include "support/TestSupport.h"
#include "tools/BackupActions.h"
#include "tools/TfrmVerifica.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using recordformat::Archive;
using recordformat::Card;

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    // An unreadable or missing file yields an empty array, so a comparison fails rather than
    // crashing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Cards differ only in their number, so the only register faults come from the numbering.
Card registerCard(const QString& number)
{
    return Card(Archive::Register)
        .set("txtNumero", number)
        .set("optEntrata", QStringLiteral("In entrata"))
        .set("txtDataReg", QStringLiteral("12/12/2026"));
}

// Seven bytes, fewer than one card, so they can only be reported as a tail; the 7 appears in the
// expected messages.
const QByteArray kTail("\x01\x02\x03\x04\x05\x06\x07", 7);

// A program folder with one fault of each kind planted: a damaged tail, a
// length byte of 255, an undefined byte, a protocol number twice and two
// skipped.
void plantFaults(const TestEnvironment& env)
{
    Card first = Card(Archive::Deeds).set("txtAtto", QStringLiteral("Locazione"));
    Card second = Card(Archive::Deeds).set("txtAtto", QStringLiteral("Comodato"));
    // The length byte's count runs into the next field, which keeps its own.
    first.setRaw("txtNote", QByteArray(255, 'n')).set("txtCopia", QString());
    // A byte the report names as undefined, placed in the second deed's subject.
    second.setRaw("txtOggetto", QByteArray("Perch\x81 no"));
    QVERIFY(recordformat::writeFile(env.file(QStringLiteral("Atti.pro")), {first, second}));
    QFile deeds(env.file(QStringLiteral("Atti.pro")));
    // Appended after writeFile so the file length is no longer a whole number of cards.
    QVERIFY(deeds.open(QIODevice::Append));
    deeds.write(kTail);
    deeds.close();
    // Numbers 1, 2, 2, 5: number 2 is on cards 2 and 3 and numbers 3 to 4 are skipped, giving two
    // faults; with the tail, the length byte and the undefined byte that makes 5.
    QVERIFY(recordformat::writeFile(env.file(QStringLiteral("2026.prt")),
                                    {registerCard(QStringLiteral("1")), registerCard(QStringLiteral("2")),
                                     registerCard(QStringLiteral("2")), registerCard(QStringLiteral("5"))}));
}

// Per file, a card count first and then its faults, with the total last.
const QStringList kExpected = {
    QStringLiteral("Atti.pro: 2 schede."),
    QStringLiteral("Atti.pro: la dimensione del file non è un multiplo della scheda; gli ultimi 7 byte non "
                   "formano una scheda e non sono contati."),
    QStringLiteral("Atti.pro, scheda 1, campo \"Note:\": il byte di lunghezza supera l'ampiezza del campo "
                   "(255 > 250)."),
    QStringLiteral(
        "Atti.pro, scheda 2, campo \"Oggetto:\": caratteri non definiti in Windows-1252 (byte 81)."),
    QStringLiteral("2026.prt: 4 schede."),
    QStringLiteral("2026.prt: il numero di protocollo 2 è dato a più schede (2, 3)."),
    QStringLiteral("2026.prt: mancano i numeri di protocollo da 3 a 4."),
    QStringLiteral("Problemi rilevati: 5."),
};

} // namespace

class TestVerifica final : public QObject {
    Q_OBJECT
private slots:
    void reportShowsEveryPlantedFault();
    void repairKeepsTheTailAndCutsIt();
    void launcherPrintsTheReport();
    void launcherCareButtons();
};

void TestVerifica::reportShowsEveryPlantedFault()
{
    TestEnvironment env;
    plantFaults(env);
    const QByteArray before = bytesOf(env.file(QStringLiteral("Atti.pro")));
    TfrmVerifica dialog(env.ctx);
    // Compared line by line, so order and wording both matter.
    QCOMPARE(dialog.txtRapporto->toPlainText().split(u'\n'), kExpected);
    QCOMPARE(dialog.lblEsito->text(), QStringLiteral("Problemi rilevati: 5."));
    QVERIFY(dialog.txtRapporto->isReadOnly());
    QVERIFY(dialog.btnRipara->isEnabled());
    // Without a printer given by the opener there is nothing to print with.
    QVERIFY(!dialog.btnStampa->isEnabled());
    // Printed lines fit the page: the long ones continue on an indented line.
    const QStringList printed = dialog.printLines();
    // printLines wraps so that no line exceeds 150 characters.
    for (const QString& line : printed)
        QVERIFY2(line.size() <= 150, qPrintable(line));
    // Joined and whitespace-collapsed, the printed lines equal the report, so wrapping only adds
    // breaks and indentation.
    QCOMPARE(printed.join(u' ').simplified(), kExpected.join(u' ').simplified());
    // The check changes nothing, and no register year is created.
    QCOMPARE(bytesOf(env.file(QStringLiteral("Atti.pro"))), before);
    QVERIFY(!QFileInfo::exists(env.file(QStringLiteral("Altri_Documenti.pro"))));

    // An empty folder gives the no-problem text and nothing to repair.
    TestEnvironment clean;
    TfrmVerifica nothing(clean.ctx);
    QCOMPARE(nothing.txtRapporto->toPlainText(), QStringLiteral("Nessun problema rilevato negli archivi."));
    QVERIFY(!nothing.btnRipara->isEnabled());
}

void TestVerifica::repairKeepsTheTailAndCutsIt()
{
    TestEnvironment env;
    plantFaults(env);
    const QString deeds = env.file(QStringLiteral("Atti.pro"));
    const QByteArray before = bytesOf(deeds);
    const QString copy = env.file(QStringLiteral("Atti.pro.coda-20261212-103015"));
    TfrmVerifica dialog(env.ctx);

    // Answered No: nothing is cut, nothing is kept.
    env.messages.answers = {false};
    dialog.btnRipara->click();
    // The question lists each file with its tail size on a line of its own, separated by CRLF.
    QVERIFY(env.messages.texts(ShownMessage::Question)
                .last()
                .contains(QStringLiteral("\r\nAtti.pro (7 byte)\r\n")));
    QCOMPARE(bytesOf(deeds), before);
    QVERIFY(!QFileInfo::exists(copy));

    env.messages.answers = {true};
    dialog.btnRipara->click();
    // The kept copy holds exactly the tail, and the file loses exactly those 7 bytes.
    QCOMPARE(bytesOf(copy), kTail);
    QCOMPARE(bytesOf(deeds), before.chopped(kTail.size()));
    QCOMPARE(env.messages.last(),
             QStringLiteral("Atti.pro: tagliati 7 byte, salvati nel file Atti.pro.coda-20261212-103015."));
    // The report is made anew: the tail is gone, the other faults stay.
    QStringList expected = kExpected;
    // Index 1 is the tail line; the total drops from 5 to 4.
    expected.removeAt(1);
    expected.last() = QStringLiteral("Problemi rilevati: 4.");
    QCOMPARE(dialog.txtRapporto->toPlainText().split(u'\n'), expected);
    // The tail was the only repairable fault, so Ripara is disabled afterwards.
    QVERIFY(!dialog.btnRipara->isEnabled());
}

void TestVerifica::launcherPrintsTheReport()
{
    TestEnvironment env;
    plantFaults(env);
    Screens& s = env.createScreens();
    QTemporaryDir out;
    env.printer.pdfPath = out.filePath(QStringLiteral("verifica.pdf"));
    // The handler presses Stampa in place of the modal loop; opened from the launcher, the dialog
    // has a printer, unlike the one built above.
    env.dialogs.handlers[QStringLiteral("TfrmVerifica")] = [](QDialog& d) {
        static_cast<TfrmVerifica&>(d).btnStampa->click();
    };
    s.frmAvvio->imgVerifica->click();
    QCOMPARE(env.dialogs.opened, QStringList{QStringLiteral("TfrmVerifica")});
    QCOMPARE(env.printer.printed.size(), 1);
    const PdfText pdf = PdfText::read(env.printer.pdfPath);
    QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));
    QVERIFY(!pdf.pages.isEmpty());
    // The title bar first ("fi" may come back as its ligature), then the lines.
    QVERIFY(pdf.pages[0].lines.first().text.endsWith(QStringLiteral("ca degli archivi")));
    QVERIFY(pdf.pages[0].find(QStringLiteral("2026.prt: mancano i numeri di protocollo da 3 a 4.")));
}

void TestVerifica::launcherCareButtons()
{
    TestEnvironment env;
    Screens& s = env.createScreens();
    const struct {
        PictureButton* picture;
        QString name;
        QString hint;
    } care[] = {
        {s.frmAvvio->imgCopia, QStringLiteral("Copia di sicurezza"),
         QStringLiteral("Crea una copia di sicurezza di tutti gli archivi.")},
        {s.frmAvvio->imgRipristina, QStringLiteral("Ripristina da una copia di sicurezza"),
         QStringLiteral("Ripristina gli archivi da una copia di sicurezza.")},
        {s.frmAvvio->imgVerifica, QStringLiteral("Verifica archivi"),
         QStringLiteral("Verifica l'integrità degli archivi.")},
    };
    for (const auto& c : care) {
        QCOMPARE(c.picture->accessibleName(), c.name);
        QCOMPARE(c.picture->accessibleDescription(), c.hint);
        QCOMPARE(c.picture->toolTip(), c.hint);
        // Reached by Tab, not by mouse focus.
        QCOMPARE(c.picture->focusPolicy(), Qt::TabFocus);
    }
    // In one row, beneath the tiles.
    QCOMPARE(s.frmAvvio->imgCopia->y(), s.frmAvvio->imgVerifica->y());
    QCOMPARE(s.frmAvvio->imgCopia->y(), s.frmAvvio->imgRipristina->y());
    // The row lies below the bottom edge of the infPosta widget.
    QVERIFY(s.frmAvvio->imgCopia->y() > s.frmAvvio->infPosta->geometry().bottom());

    // A one-section ini file, so the backup has exactly one file to copy and the message reports 1
    // file.
    QFile ini(env.file(QStringLiteral("Sintoria.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Protocollo]\r\n");
    ini.close();
    QTemporaryDir destination;
    // Queued answer for the folder chooser the backup opens.
    env.files.next = {destination.path()};
    s.frmAvvio->imgCopia->click();
    QVERIFY(QFileInfo::exists(destination.filePath(QStringLiteral("Fascivo-2026-12-12-1030.zip"))));
    QVERIFY2(
        env.messages.last().startsWith(QStringLiteral("Copia di sicurezza completata e verificata: 1 file")),
        qPrintable(env.messages.last()));

    // Cancelling the choice of the archive does nothing.
    const qsizetype shown = env.messages.shown.size();
    // A null path answers the archive chooser as cancelled.
    env.files.next = {QString()};
    s.frmAvvio->imgRipristina->click();
    QCOMPARE(env.files.titles.last(), backup::kArchiveTitle);
    // No message follows a cancelled choice.
    QCOMPARE(env.messages.shown.size(), shown);
}

QTEST_MAIN(TestVerifica)
#include "test_verifica.moc"
