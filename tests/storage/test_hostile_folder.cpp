// The program on a folder that works against it: links planted in place of
// the archives, the settings and the password file; read-only and unreadable
// archives; line breaks in what goes to the settings; a first number written
// by hand.
#include "archives/ArchiveDefinition.h"
#include "support/TestSupport.h"

#include "output/ExportScreen.h"
#include "output/SpreadsheetExport.h"
#include "output/SpreadsheetGrid.h"
#include "output/TfrmExpAtti.h"
#include "retrieval/SearchScreen.h"
#include "retrieval/TfrmDaRegistrare.h"
#include "retrieval/TfrmRiepProtocollo.h"
#include "retrieval/TfrmTrovaAtti.h"
#include "screens/RecordScreen.h"
#include "screens/TfrmAtti.h"
#include "screens/TfrmMenuProtocollo.h"
#include "screens/TfrmNumerazione.h"
#include "screens/TfrmProtocollo.h"
#include "shell/Messages.h"
#include "shell/PasswordScrambler.h"
#include "shell/TfrmAvvio.h"
#include "shell/TfrmCambiaPassword.h"
#include "shell/TfrmPassword.h"
#include "shell/Widgets.h"
#include "storage/RecordLayout.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Name of the settings file in the program folder; tests write it, read it back byte for byte, or
// plant a link in its place.
const QString kIni = QStringLiteral("Sintoria.ini");

// Builds one card of the mail register layout as raw bytes; the number also goes into the subject
// so that cards differ, and the office is empty unless given. Joining the bytes of several cards
// gives an archive holding those cards, as the tests below write them.
QByteArray registerCard(const QString& number, const QString& office = QString())
{
    Record r(layouts::mailRegister());
    r.setText(QStringLiteral("txtNumero"), number);
    r.setText(QStringLiteral("txtDataReg"), u"01/02/2026");
    r.setText(QStringLiteral("txtCategoria"), u"Corrispondenza");
    r.setText(QStringLiteral("txtOggetto"), QStringLiteral("Oggetto ") + number);
    r.setText(QStringLiteral("txtUfficio"), office);
    return r.bytes();
}

// Builds one deed card; the pending flag is stored as the text "Sì" or "No", which is what the
// pending list later reads.
QByteArray deedCard(const QString& atto, bool pending)
{
    Record r(layouts::deeds());
    r.setText(QStringLiteral("txtAtto"), atto);
    r.setText(QStringLiteral("txtDataSti"), u"03/04/2025");
    r.setText(QStringLiteral("txtPrimo"), u"Mario Rossi");
    r.setText(QStringLiteral("chkDaRegistrare"), pending ? QStringLiteral("Sì") : QStringLiteral("No"));
    return r.bytes();
}

// Returns the whole file, or an empty array when it cannot be opened, so a missing file and an
// empty one compare alike; tests that must tell them apart use QFileInfo::exists.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One fresh program over its own test environment; s points into the screens that env creates, so
// it is only valid while this Program lives.
struct Program {
    Program() { s = &env.createScreens(); }

    // Goes from the start screen through the mail image and the menu to the register of 2026,
    // whose archive the tests place at 2026.prt.
    TfrmProtocollo* openRegister()
    {
        s->frmAvvio->present();
        s->frmAvvio->imgPosta->click();
        s->frmMenuProtocollo->txtAnnoPreventivi->setText(QStringLiteral("2026"));
        s->frmMenuProtocollo->btnApriPreventivi->click();
        return s->frmProtocollo;
    }

    // Goes from the start screen to the deeds screen, whose archive the tests place at Atti.pro.
    RecordScreen* openDeeds()
    {
        s->frmAvvio->present();
        s->frmAvvio->imgAtti->click();
        return s->frmAtti;
    }

    // A link in the program folder to a file of another folder.
    QString plantLink(const QString& name, const QByteArray* outsideBytes)
    {
        // The target lives in the second temporary folder, with a prefix so that its name cannot
        // match a file the program itself uses.
        const QString target = elsewhere.filePath(QStringLiteral("bersaglio-") + name);
        // With no bytes the target is never created, so the link dangles and any file later found
        // at the target must have been made through it.
        if (outsideBytes) {
            QFile f(target);
            if (f.open(QIODevice::WriteOnly)) f.write(*outsideBytes);
        }
        // The link takes the program's own file name; the target path is returned so the test can
        // inspect afterwards what lies outside.
        QFile::link(target, env.file(name));
        return target;
    }

    // Everything shown so far; tests clear env.messages.shown before a step so that a comparison
    // covers that step only.
    QStringList texts() const { return env.messages.texts(); }

    // Program folder, message log and context handed to the screens.
    TestEnvironment env;
    // Holds the link targets and is removed together with the Program.
    QTemporaryDir elsewhere;
    Screens* s = nullptr;
};

} // namespace

// Slots come in groups: links planted in place of files, archives that can be read but not written
// or not read at all, line breaks that could reach the settings, and a first number written by
// hand.
class TestHostileFolder final : public QObject {
    Q_OBJECT
private slots:
    void registerThroughALink_data();
    void registerThroughALink();
    void settingsThroughALink();
    void passwordFileThroughALink();

    void readOnlyArchiveCanBeConsulted();
    void unreadableArchiveIsReported();

    void pastedOfficeKeepsOneLine();
    void officeOfADamagedCardKeepsOneLine();

    void sixDigitFirstNumberIsKept();
};

// Two rows: a link to an existing file holding two cards, and a link to nothing.
void TestHostileFolder::registerThroughALink_data()
{
    QTest::addColumn<bool>("dangling");
    QTest::newRow("to a file elsewhere") << false;
    QTest::newRow("to nothing") << true;
}

// Whatever the link points at, every navigation, New and Save report an access failure, and
// neither the target nor the link is changed.
void TestHostileFolder::registerThroughALink()
{
    QFETCH(bool, dangling);
    Program prog;
    // Two real cards, so that reading through the link would have had something to show.
    const QByteArray outsideBytes = registerCard(QStringLiteral("1")) + registerCard(QStringLiteral("2"));
    const QString outside = prog.plantLink(QStringLiteral("2026.prt"), dangling ? nullptr : &outsideBytes);
    TfrmProtocollo* p = prog.openRegister();

    // Each button must fail on its own; clearing the log before every click keeps one click per
    // comparison.
    for (PictureButton* b : {p->cmdPrimo, p->cmdUltimo, p->cmdNuovo}) {
        prog.env.messages.shown.clear();
        b->click();
        QCOMPARE(prog.texts(), QStringList{messages::kAccessFailure});
    }
    // A filled card with number 3 and an incoming direction, so that Save has something to write.
    p->txtNumero->setText(QStringLiteral("3"));
    p->txtCategoria->setText(QStringLiteral("Corrispondenza"));
    p->txtOggetto->setText(QStringLiteral("Scritto attraverso il collegamento"));
    p->optEntrata->click();
    prog.env.messages.shown.clear();
    p->cmdSalva->click();
    QCOMPARE(prog.texts(), QStringList{messages::kAccessFailure});

    // A dangling link must not gain a file at its target; an existing target must keep exactly its
    // two cards.
    if (dangling)
        QVERIFY2(!QFileInfo::exists(outside), "a file was created through the link");
    else
        QCOMPARE(bytesOf(outside), outsideBytes);
    // The link itself must still be there, not replaced by a regular file.
    QVERIFY(QFileInfo(prog.env.file(QStringLiteral("2026.prt"))).isSymLink());
}

// Both kinds of link run in one loop, each with a fresh Program. The office field comes up empty,
// and leaving after a change reports that the settings were not saved.
void TestHostileFolder::settingsThroughALink()
{
    for (bool dangling : {false, true}) {
        Program prog;
        // The outside file carries an office value, so an empty field proves that it was not read.
        const QByteArray outsideBytes = "[Protocollo Documenti]\r\nUfficio=Fuori\r\nOperatore=Estraneo\r\n";
        const QString outside = prog.plantLink(kIni, dangling ? nullptr : &outsideBytes);
        TfrmProtocollo* p = prog.openRegister();
        // Read as a settings file that cannot be read.
        QCOMPARE(p->txtUfficio->text(), QString());
        p->txtUfficio->setText(QStringLiteral("Segreteria"));
        p->cmdEsci->click();
        QCOMPARE(prog.texts(), QStringList{TfrmProtocollo::kSettingsNotSaved});
        // Leaving still returns to the start screen although the settings could not be saved.
        QVERIFY(prog.s->frmAvvio->isVisible());
        if (dangling)
            QVERIFY2(!QFileInfo::exists(outside), "a file was created through the link");
        else
            QCOMPARE(bytesOf(outside), outsideBytes);
    }
}

void TestHostileFolder::passwordFileThroughALink()
{
    Program prog;
    // A working password file, but elsewhere: it is not the program's.
    prog.env.installPasswordFile();
    // A valid file is installed, copied outside and replaced by a link to the copy, so the link is
    // the only difference from a working setup.
    const QByteArray valid = prog.env.read(password::kFileName);
    QVERIFY(QFile::remove(prog.env.file(password::kFileName)));
    const QString outside = prog.plantLink(password::kFileName, &valid);

    TfrmPassword* login = prog.s->frmPassword;
    login->show();
    login->txtPassword->setText(password::kFirstAccess);
    login->cmdOK->click();
    // Login with the first-access password reports a read error and the start screen stays hidden.
    QCOMPARE(prog.texts(), QStringList{TfrmPassword::kReadError});
    QVERIFY(!prog.s->frmAvvio->isVisible());

    prog.env.messages.shown.clear();
    login->btnCambiaPassword->click();
    TfrmCambiaPassword* change = prog.s->frmCambiaPassword;
    change->txtPasswordOld->setText(password::kFirstAccess);
    change->txtPasswordNew->setText(QStringLiteral("altra"));
    change->txtConferma->setText(QStringLiteral("altra"));
    change->cmdOK->click();
    QCOMPARE(prog.texts(), QStringList{TfrmCambiaPassword::kChangeError});
    // The change is refused and the linked file keeps the bytes it had.
    QCOMPARE(bytesOf(outside), valid);
}

// Three deeds, the second and third pending, in a read-only archive: every reading path works
// without a message and only Save is refused.
void TestHostileFolder::readOnlyArchiveCanBeConsulted()
{
    Program prog;
    const QByteArray archive = deedCard(QStringLiteral("Compravendita"), false) +
                               deedCard(QStringLiteral("Locazione"), true) +
                               deedCard(QStringLiteral("Comodato"), true);
    prog.env.write(QStringLiteral("Atti.pro"), archive);
    ReadOnlyGuard guard(prog.env.file(QStringLiteral("Atti.pro")));
    // Skipped when the guard reports that it could not take effect.
    if (!guard.active()) QSKIP("the archive cannot be made read-only here");

    RecordScreen* atti = prog.openDeeds();
    auto shown = [atti] { return atti->edit(QStringLiteral("txtAtto"))->text(); };
    // First gives Compravendita, forward gives Locazione, last gives Comodato, back returns to
    // Locazione, shown as position 2.
    atti->cmdPrimo->click();
    QCOMPARE(shown(), QStringLiteral("Compravendita"));
    atti->cmdAvanti->click();
    QCOMPARE(shown(), QStringLiteral("Locazione"));
    atti->cmdUltimo->click();
    QCOMPARE(shown(), QStringLiteral("Comodato"));
    atti->cmdIndietro->click();
    QCOMPARE(shown(), QStringLiteral("Locazione"));
    QCOMPARE(atti->lblPosizione->text(), QStringLiteral("2"));
    QCOMPARE(prog.texts(), QStringList());

    // Searched, listed as pending and exported.
    {
        TfrmTrovaAtti search(prog.env.ctx, atti);
        search.show();
        // Each of the three deed names contains an "o", so the filter "o" must list all three.
        QTest::keyClicks(search.filter(QStringLiteral("txtAtto")), QStringLiteral("o"));
        QTest::mousePress(search.btnCerca, Qt::LeftButton);
        QTest::mouseRelease(search.btnCerca, Qt::LeftButton);
        QCOMPARE(search.lineTexts().size(), 3);
    }
    {
        TfrmDaRegistrare pending(prog.env.ctx, atti);
        pending.show();
        // Positions 2 and 3 are the two cards built as pending.
        QCOMPARE(pending.pendingPositions(), (QList<std::int64_t>{2, 3}));
    }
    {
        TfrmExpAtti exporter(prog.env.ctx);
        exporter.show();
        QCOMPARE(exporter.model()->rowCount(), 3);
        exporter.cmdEsporta->click();
        QCOMPARE(prog.texts(), (QStringList{exportmsg::kConfirm, exportmsg::kDone}));
        // The folder stays writable, so the export writes Atti.xls beside the read-only archive
        // and the last deed appears among its cells.
        QVERIFY(prog.env.read(QStringLiteral("Atti.xls")).contains("\">Comodato</td>"));
    }

    // Only Save needs to write, and it is refused.
    prog.env.messages.shown.clear();
    atti->edit(QStringLiteral("txtAtto"))->setText(QStringLiteral("Locazione modificata"));
    atti->cmdSalva->click();
    QCOMPARE(prog.texts(), QStringList{messages::kAccessFailure});
    // A refused Save leaves the archive exactly as it was written.
    QCOMPARE(prog.env.read(QStringLiteral("Atti.pro")), archive);
}

// Folders stand in place of both archives. The export screen fails when shown and when exporting,
// the pending list fails when shown, and the register summary fails on search and on export.
void TestHostileFolder::unreadableArchiveIsReported()
{
    Program prog;
    // A folder where the archives should be: it opens, but reads nothing.
    QVERIFY(QDir(prog.env.folder()).mkdir(QStringLiteral("Atti.pro")));
    QVERIFY(QDir(prog.env.folder()).mkdir(QStringLiteral("2026.prt")));
    // An earlier spreadsheet, so that a failed export can be seen to leave it alone.
    prog.env.write(QStringLiteral("Atti.xls"), "foglio precedente");
    RecordScreen* atti = prog.openDeeds();

    {
        TfrmExpAtti exporter(prog.env.ctx);
        exporter.show();
        QCOMPARE(prog.texts(), QStringList{messages::kAccessFailure});
        prog.env.messages.shown.clear();
        exporter.cmdEsporta->click();
        QCOMPARE(prog.texts(), QStringList{messages::kAccessFailure});
        QCOMPARE(prog.env.read(QStringLiteral("Atti.xls")), QByteArray("foglio precedente"));
    }
    {
        prog.env.messages.shown.clear();
        TfrmDaRegistrare pending(prog.env.ctx, atti);
        pending.show();
        QCOMPARE(prog.texts(), QStringList{messages::kAccessFailure});
    }
    {
        // Opening the register already reads the folder named 2026.prt; the log is cleared after
        // it so that only the summary's own messages are compared.
        prog.openRegister();
        prog.env.messages.shown.clear();
        TfrmRiepProtocollo summary(prog.env.ctx, prog.s->frmProtocollo,
                                   prog.s->frmProtocollo->registerFile());
        summary.show();
        summary.txtDataInizio->setText(QStringLiteral("01/01/2026"));
        summary.cmdTrova->click();
        QCOMPARE(prog.texts(), QStringList{messages::kAccessFailure});
        prog.env.messages.shown.clear();
        summary.cmdEsporta->click();
        QCOMPARE(prog.texts(), QStringList{messages::kAccessFailure});
        // A failed export must not create the spreadsheet.
        QVERIFY(!QFileInfo::exists(prog.env.file(QStringLiteral("Protocollo.xls"))));
    }
}

void TestHostileFolder::pastedOfficeKeepsOneLine()
{
    Program prog;
    // Numbering starting at 101 with the year shown, and one card 101/2026 already in the
    // register; \xEC is the Windows-1252 byte for ì, as the settings tests show.
    prog.env.write(kIni, "[Numerazione Protocollo]\r\nInizio=101\r\nIndicazione Anno Solare=S\xEC\r\n");
    prog.env.write(QStringLiteral("2026.prt"), registerCard(QStringLiteral("101/2026")));
    TfrmProtocollo* p = prog.openRegister();
    // Clipboard text with both CRLF and LF line ends.
    QGuiApplication::clipboard()->setText(QStringLiteral("Ufficio\r\nProtocollo\n"));
    p->txtUfficio->clear();
    p->txtUfficio->setFocus();
    p->txtUfficio->paste();
    QVERIFY2(!p->txtUfficio->text().contains(QLatin1Char('\n')) &&
                 !p->txtUfficio->text().contains(QLatin1Char('\r')),
             qPrintable(p->txtUfficio->text()));
    QVERIFY(p->txtUfficio->text().startsWith(QStringLiteral("Ufficio")));

    p->cmdEsci->click();
    // Six line ends: the three the test wrote and three more written at exit; a line break carried
    // into the office value would add another.
    QCOMPARE(bytesOf(prog.env.file(kIni)).count('\n'), 6);
    p = prog.openRegister();
    p->cmdNuovo->click();
    // New still follows on from the card 101/2026, so the numbering lines survived the exit.
    QCOMPARE(p->txtNumero->text(), QStringLiteral("102/2026"));
}

void TestHostileFolder::officeOfADamagedCardKeepsOneLine()
{
    Program prog;
    prog.env.write(kIni, "[Numerazione Protocollo]\r\nInizio=101\r\nIndicazione Anno Solare=S\xEC\r\n");
    // The office text carries lines that, written into the settings unchanged, would add a
    // numbering section with Inizio=5000 and one more section; the checks below find none of them.
    prog.env.write(
        QStringLiteral("2026.prt"),
        registerCard(QStringLiteral("101/2026"),
                     QStringLiteral("Sede\r\n[Numerazione Protocollo]\r\nInizio=5000\r\n[Altro]\r\nx")));
    TfrmProtocollo* p = prog.openRegister();
    p->cmdPrimo->click();
    QVERIFY(p->txtUfficio->text().startsWith(QStringLiteral("Sede")));
    p->cmdEsci->click();
    QCOMPARE(prog.texts(), QStringList());

    const QByteArray ini = bytesOf(prog.env.file(kIni));
    QCOMPARE(ini.count('\n'), 6);
    // Exactly one Inizio line, still holding 101.
    QCOMPARE(ini.count("\nInizio=101\r\n"), 1);
    p = prog.openRegister();
    p->cmdNuovo->click();
    QCOMPARE(p->txtNumero->text(), QStringLiteral("102/2026"));
}

// A first number of six digits is shown whole in the dialog, and applying a change to the year
// flag rewrites only that flag.
void TestHostileFolder::sixDigitFirstNumberIsKept()
{
    Program prog;
    prog.env.write(kIni, "[Numerazione Protocollo]\r\nInizio=123456\r\nIndicazione Anno Solare=No\r\n");
    TfrmNumerazione d(prog.env.ctx);
    // The tag picks which numbering the dialog edits, here the one stored under [Numerazione
    // Protocollo].
    d.setTag(QStringLiteral("protocollo"));
    d.show();
    QCOMPARE(d.txtInizio->text(), QStringLiteral("123456"));
    // Ticking chkTipo turns the year flag from No to Sì, as the expected bytes below show.
    d.chkTipo->click();
    d.btnApplica->click();
    QCOMPARE(prog.texts(), QStringList());
    QCOMPARE(bytesOf(prog.env.file(kIni)),
             QByteArray("[Numerazione Protocollo]\r\nInizio=123456\r\nIndicazione Anno Solare=S\xEC\r\n"));
}

// A full GUI application is needed, since the tests use widgets and the clipboard.
QTEST_MAIN(TestHostileFolder)
#include "test_hostile_folder.moc"
