// Every whole-file write of the program on a program folder whose file system
// is full: the old file stays byte for byte, and the user is told. Needs root
// to mount the small file system; skipped with the reason elsewhere.
#include "archives/ArchiveDefinition.h"
#include "support/SmallFileSystem.h"
#include "support/TestSupport.h"

#include "output/ExportScreen.h"
#include "output/SpreadsheetExport.h"
#include "output/SpreadsheetGrid.h"
#include "output/TfrmExpAtti.h"
#include "screens/TfrmMenuProtocollo.h"
#include "screens/TfrmNumerazione.h"
#include "screens/TfrmProtocollo.h"
#include "shell/GuideBook.h"
#include "shell/PasswordScrambler.h"
#include "shell/TfrmAvvio.h"
#include "shell/TfrmCambiaPassword.h"
#include "shell/TfrmPassword.h"
#include "shell/Widgets.h"
#include "storage/RecordLayout.h"
#include "tools/AttachmentField.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Settings file name in the program folder; kSettings holds the exact bytes every failed save must
// leave in it, with CR LF line ends.
const QString kIni = QStringLiteral("Sintoria.ini");
const QByteArray kSettings = "[Protocollo Documenti]\r\nUfficio=Segreteria\r\nOperatore=Bianchi\r\n"
                             "[Numerazione Protocollo]\r\nInizio=101\r\nIndicazione Anno Solare=S\xEC\r\n";

// A program folder on a small file system of its own, with the files a test
// puts there before the screens are made.
struct FullFolder {
    // env is declared before fs, so it is built first and env.folder() already exists when the
    // small file system is mounted there.
    explicit FullFolder(int kilobytes = 64) : fs(std::make_unique<SmallFileSystem>(env.folder(), kilobytes))
    {
    }
    ~FullFolder()
    {
        // The screens go before the file system they read from.
        fs.reset();
    }

    // False when the small file system could not be mounted; each test then skips with
    // fs->reason().
    bool ready() const { return fs->mounted(); }

    // Goes from the start screen through the mail register menu into the register for 2026, the
    // year behind the number 101/2026 checked later.
    TfrmProtocollo* openRegister()
    {
        Screens& s = screens();
        s.frmAvvio->present();
        s.frmAvvio->imgPosta->click();
        s.frmMenuProtocollo->txtAnnoPreventivi->setText(QStringLiteral("2026"));
        s.frmMenuProtocollo->btnApriPreventivi->click();
        return s.frmProtocollo;
    }

    Screens& screens()
    {
        // Screens are made once, on first use, so a test can write its files into the folder
        // before any screen reads them.
        if (!s) s = &env.createScreens();
        return *s;
    }

    // Files in the folder besides the filler and those named: a temporary
    // file left behind would show here.
    QStringList stray(const QStringList& expected) const
    {
        QStringList out;
        for (const QString& name : QDir(env.folder()).entryList(QDir::Files | QDir::Hidden))
            if (name != QLatin1String(".riempitivo") && !expected.contains(name)) out.append(name);
        return out;
    }

    TestEnvironment env;
    std::unique_ptr<SmallFileSystem> fs;
    Screens* s = nullptr;
};

} // namespace

class TestFullDisk final : public QObject {
    Q_OBJECT
private slots:
    void closingTheRegisterKeepsTheSettings();
    void numberingDialogKeepsTheSettings();
    void passwordChangeKeepsTheOldPassword();
    void replacedAttachmentKeepsTheOldFile();
    void exportKeepsTheOldSpreadsheet();
    void guideKeepsTheOldBook();
};

void TestFullDisk::closingTheRegisterKeepsTheSettings()
{
    FullFolder f;
    if (!f.ready()) QSKIP(qPrintable(f.fs->reason()));
    f.env.write(kIni, kSettings);
    TfrmProtocollo* p = f.openRegister();
    QCOMPARE(p->txtUfficio->text(), QStringLiteral("Segreteria"));
    // Closing the register saves this office, which cannot succeed once the disk is filled below.
    p->txtUfficio->setText(QStringLiteral("Ufficio tecnico comunale"));
    QVERIFY(f.fs->fill());

    p->cmdEsci->click();
    // The user gets exactly one message, the register still closes back to the start screen, and
    // the settings keep every old byte.
    QCOMPARE(f.env.messages.texts(), QStringList{TfrmProtocollo::kSettingsNotSaved});
    QVERIFY(!p->isVisible());
    QVERIFY(f.screens().frmAvvio->isVisible());
    QCOMPARE(f.env.read(kIni), kSettings);
    QCOMPARE(f.stray({kIni}), QStringList());

    // The numbering survived: New proposes the number the settings give.
    f.fs->release();
    // 101/2026 is Inizio=101 from kSettings joined with the year 2026 typed in openRegister.
    p = f.openRegister();
    p->cmdNuovo->click();
    QCOMPARE(p->txtNumero->text(), QStringLiteral("101/2026"));
}

void TestFullDisk::numberingDialogKeepsTheSettings()
{
    FullFolder f;
    if (!f.ready()) QSKIP(qPrintable(f.fs->reason()));
    f.env.write(kIni, kSettings);
    TfrmNumerazione d(f.env.ctx);
    d.setTag(QStringLiteral("protocollo"));
    d.show();
    d.txtInizio->setText(QStringLiteral("7"));
    d.chkTipo->click();
    QVERIFY(f.fs->fill());

    d.btnApplica->click();
    QCOMPARE(f.env.messages.texts(), QStringList{TfrmNumerazione::kNotSaved});
    // On failure the dialog stays open with its changes; cancelling then closes it.
    QVERIFY(d.isVisible());
    QCOMPARE(f.env.read(kIni), kSettings);
    d.btnAnnulla->click();
    QVERIFY(!d.isVisible());
}

void TestFullDisk::passwordChangeKeepsTheOldPassword()
{
    FullFolder f;
    if (!f.ready()) QSKIP(qPrintable(f.fs->reason()));
    f.env.installPasswordFile();
    const QByteArray before = f.env.read(password::kFileName);
    QVERIFY(!before.isEmpty());
    Screens& s = f.screens();
    s.frmPassword->show();
    s.frmPassword->btnCambiaPassword->click();
    TfrmCambiaPassword* c = s.frmCambiaPassword;
    QVERIFY(c->isVisible());
    c->txtPasswordOld->setText(password::kFirstAccess);
    c->txtPasswordNew->setText(QStringLiteral("una nuova parola d'ordine"));
    c->txtConferma->setText(QStringLiteral("una nuova parola d'ordine"));
    QVERIFY(f.fs->fill());

    c->cmdOK->click();
    // The change fails with one error, the dialog stays open, and the password file keeps its
    // bytes with no temporary beside it.
    QCOMPARE(f.env.messages.texts(), QStringList{TfrmCambiaPassword::kChangeError});
    QVERIFY(c->isVisible());
    QCOMPARE(f.env.read(password::kFileName), before);
    QCOMPARE(f.stray({password::kFileName}), QStringList());

    // The old password still opens the program.
    f.env.messages.shown.clear();
    c->cmdEsci->click();
    s.frmPassword->txtPassword->setText(password::kFirstAccess);
    s.frmPassword->cmdOK->click();
    QCOMPARE(f.env.messages.texts(), QStringList());
    QVERIFY(s.frmAvvio->isVisible());
}

void TestFullDisk::replacedAttachmentKeepsTheOldFile()
{
    FullFolder f;
    if (!f.ready()) QSKIP(qPrintable(f.fs->reason()));
    const QString folder = QStringLiteral("Documenti_Allegati/");
    QVERIFY(QDir().mkpath(f.env.file(folder)));
    const QByteArray old = "%PDF-1.4 la scansione di ieri";
    f.env.write(folder + QStringLiteral("scansione.pdf"), old);
    QTemporaryDir elsewhere;
    const QString chosen = elsewhere.filePath(QStringLiteral("scansione.pdf"));
    {
        QFile out(chosen);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(QByteArray(20000, 'n'));
    }
    TfrmProtocollo* p = f.openRegister();
    QVERIFY(f.fs->fill());

    // The file dialog returns the 20000-byte file, and the queued answer says yes to replacing the
    // one already in the folder.
    f.env.files.next.push_back(chosen);
    f.env.messages.answers.push_back(true); // replace the file there
    p->btnSfoglia->click();
    // Two messages in order: the question about replacing, then the failed copy.
    QCOMPARE(f.env.messages.texts(),
             (QStringList{AttachmentField::kOverwrite, AttachmentField::kCopyFailed}));
    QCOMPARE(f.env.read(folder + QStringLiteral("scansione.pdf")), old);
    // Only the old file is in the attachment folder: no partial copy or temporary is left.
    QCOMPARE(QDir(f.env.file(folder)).entryList(QDir::Files | QDir::Hidden), QStringList{"scansione.pdf"});
}

void TestFullDisk::exportKeepsTheOldSpreadsheet()
{
    FullFolder f;
    if (!f.ready()) QSKIP(qPrintable(f.fs->reason()));
    Record card(layouts::deeds());
    card.setText(QStringLiteral("txtAtto"), u"Contratto di locazione");
    // Two copies of the same card give the two rows the export screen shows.
    f.env.write(QStringLiteral("Atti.pro"), card.bytes() + card.bytes());
    f.env.write(QStringLiteral("Atti.xls"), "foglio precedente");
    TfrmExpAtti screen(f.env.ctx);
    screen.show();
    QCOMPARE(screen.model()->rowCount(), 2);
    QVERIFY(f.fs->fill());

    screen.cmdEsporta->click();
    QCOMPARE(f.env.messages.texts(), (QStringList{exportmsg::kConfirm, exportmsg::kFailure}));
    // No URL was handed to the opener, so nothing was shown after the failed export.
    QVERIFY(f.env.opener.urls.isEmpty());
    QCOMPARE(f.env.read(QStringLiteral("Atti.xls")), QByteArray("foglio precedente"));
    QCOMPARE(f.stray({QStringLiteral("Atti.pro"), QStringLiteral("Atti.xls")}), QStringList());
}

void TestFullDisk::guideKeepsTheOldBook()
{
    FullFolder f(8192); // room for the whole guide once the filler goes
    if (!f.ready()) QSKIP(qPrintable(f.fs->reason()));
    f.env.write(QStringLiteral("Guida.pdf"), "%PDF-1.4 la guida di prima");
    QVERIFY(f.fs->fill());
    // writeBook reports failure as a non-empty message and success as an empty string.
    const QString error = guide::writeBook(f.env.file(QStringLiteral("Guida.pdf")), guide::BookOptions());
    QVERIFY(!error.isEmpty());
    QCOMPARE(f.env.read(QStringLiteral("Guida.pdf")), QByteArray("%PDF-1.4 la guida di prima"));
    QCOMPARE(f.stray({QStringLiteral("Guida.pdf")}), QStringList());

    // With room, the guide is written whole.
    f.fs->release();
    QCOMPARE(guide::writeBook(f.env.file(QStringLiteral("Guida.pdf")), guide::BookOptions()), QString());
    const QByteArray book = f.env.read(QStringLiteral("Guida.pdf"));
    QVERIFY(book.startsWith("%PDF-"));
    // Trailing whitespace is trimmed before looking for the %%EOF marker that ends a whole PDF.
    QVERIFY(book.trimmed().endsWith("%%EOF"));
}

// QTEST_MAIN rather than the GUI-less form, since these tests build widgets.
QTEST_MAIN(TestFullDisk)
#include "test_full_disk.moc"
