// The attachments: the digital-copy strip of a card screen (tried on the mail
// register, whose strip the other card screens share) and the further-files
// dialog, with the file dialog, the questions and the desktop shell answered
// by test doubles.

#include "support/TestSupport.h"

#include "archives/ArchiveDefinition.h"
#include "screens/TfrmAltri.h"
#include "screens/TfrmAtti.h"
#include "screens/TfrmMenuProtocollo.h"
#include "screens/TfrmProtocollo.h"
#include "shell/ScreenConventions.h"
#include "shell/TfrmAvvio.h"
#include "shell/Widgets.h"
#include "tools/AttachmentField.h"
#include "tools/Attachments.h"
#include "tools/TfrmAllegaCartella.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Relative to the program folder, with a trailing slash, so a file name can be appended directly.
const QString kFolder = QStringLiteral("Documenti_Allegati/");

// The program with the register of 2026 open, and a folder elsewhere on the
// disk to pick files from.
struct Register {
    // Walks the path a user takes: start screen, mail tile, year typed in the menu, then open.
    // Afterwards p is the register's card screen, and its file is the one stored() reads.
    Register()
    {
        // The screens are built from env.ctx, so every double is already in place before any
        // screen exists.
        s = &env.createScreens();
        s->frmAvvio->present();
        s->frmAvvio->imgPosta->click();
        s->frmMenuProtocollo->txtAnnoPreventivi->setText(QStringLiteral("2026"));
        s->frmMenuProtocollo->btnApriPreventivi->click();
        p = s->frmProtocollo;
    }

    // A file elsewhere on the disk.
    QString outside(const QString& name, const QByteArray& bytes)
    {
        // Sources live in a separate temporary directory, so a copy into the attachments folder is
        // always a real copy from outside.
        const QString path = elsewhere.filePath(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
        return path;
    }
    // A file already in the attachments folder.
    void attached(const QString& name, const QByteArray& bytes)
    {
        // A fresh environment has no attachments folder, so it is made on demand.
        QDir().mkpath(env.file(kFolder));
        env.write(kFolder + name, bytes);
    }
    QByteArray inFolder(const QString& name) const { return env.read(kFolder + name); }
    QStringList folderContents() const
    {
        // Hidden files are listed too, so any leftover temporary or probe file in the folder makes
        // the comparisons fail.
        return QDir(env.file(kFolder)).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // Sfoglia, with `path` chosen in the file dialog (a null text cancels it).
    void browse(const QString& path)
    {
        // The answer is queued before the click because the file dialog double takes it from next
        // when it is asked.
        env.files.next.push_back(path);
        p->btnSfoglia->click();
    }

    // The register file's card 1, as stored.
    Record stored() const
    {
        Record r(layouts::mailRegister());
        // Only the first record's bytes are kept, so the record read is card 1 even if the file
        // holds more.
        r.bytes() = env.read(QStringLiteral("2026.prt")).left(layouts::mailRegister().recordSize());
        return r;
    }
    // Writes a card with the given digital copy and extra files as card 1.
    void storeCard(const QString& copy, const QStringList& extras = {})
    {
        // Writes a single record as the whole register file, replacing anything there.
        Record r(layouts::mailRegister());
        r.setText(QStringLiteral("txtNumero"), u"1");
        r.setText(QStringLiteral("txtCopia"), copy);
        const char* labels[] = {"lblFile01", "lblDesc01", "lblFile02", "lblDesc02", "lblFile03", "lblDesc03"};
        // Extras fill the labels in order (file 1, description 1, file 2 and so on), so at most
        // six may be given.
        for (int i = 0; i < extras.size(); ++i)
            r.setText(QString::fromLatin1(labels[i]), extras[i]);
        env.write(QStringLiteral("2026.prt"), r.bytes());
    }
    void fillMandatory()
    {
        p->txtNumero->setText(QStringLiteral("1"));
        p->txtDataReg->setText(QStringLiteral("12/12/2026"));
        p->txtCategoria->setText(QStringLiteral("Corrispondenza"));
        p->txtOggetto->setText(QStringLiteral("Richiesta documenti"));
        p->optEntrata->click();
    }
    QList<QUrl> opened() const { return env.opener.urls; }
    // The URL the opener double should receive for a file in the attachments folder.
    QUrl urlOf(const QString& name) const { return QUrl::fromLocalFile(env.file(kFolder + name)); }

    TestEnvironment env;
    QTemporaryDir elsewhere;
    Screens* s = nullptr;
    TfrmProtocollo* p = nullptr;
};

TfrmAllegaCartella& asAttachDialog(QDialog& d)
{
    // Valid because every handler below is registered under this class's name, which is the key
    // ScriptedDialogs looks up.
    return static_cast<TfrmAllegaCartella&>(d);
}

QStringList labelTexts(TfrmProtocollo* p)
{
    // Same slot order as storeCard's labels, so lists built for one compare with the other.
    return {p->lblFile01->text(), p->lblDesc01->text(), p->lblFile02->text(),
            p->lblDesc02->text(), p->lblFile03->text(), p->lblDesc03->text()};
}

} // namespace

class TestAttachments final : public QObject {
    Q_OBJECT
private slots:
    void browseCopiesIntoANewFolder();
    void browseCancelled();
    void overwriteQuestion_data();
    void overwriteQuestion();
    void fileAlreadyInTheFolder();
    void clearThenSave();
    void openPassesTheQuotedPath();
    void apriFollowsTheName();

    void failedCopyKeepsThePreviousName_data();
    void failedCopyKeepsThePreviousName();
    void failedOverwriteKeepsTheOldFile();
    void linkInTheFolderIsNotFollowed();
    void namesThatCannotBeStored_data();
    void namesThatCannotBeStored();
    void storedNamesNeverLeaveTheFolder_data();
    void storedNamesNeverLeaveTheFolder();

    void dialogOpensWithTheCardsValues();
    void dialogApplicaHandsTheValuesBack();
    void dialogAnnullaLeavesTheCard();
    void dialogApplicaReachesTheScreenThatOpenedIt_data();
    void dialogApplicaReachesTheScreenThatOpenedIt();
    void deedsAndDocumentsShareTheStrip();
    void dialogWithoutACardTagStaysOpen();
    void dialogSlotsWorkLikeTheStrip();
    void dialogLooksAndNames();
};

void TestAttachments::browseCopiesIntoANewFolder()
{
    Register r;
    // The NUL bytes would reveal a copy that stops at a NUL or treats the file as text.
    static constexpr char kScan[] = "%PDF-1.4 scansione della lettera\n\x00\x01\x02";
    const QByteArray scan(kScan, sizeof kScan - 1); // the NULs inside count, the terminator does not
    const QString source = r.outside(QStringLiteral("lettera.pdf"), scan);
    // The folder and an enabled Apri are both absent beforehand, so the browse is shown to create
    // each of them.
    QVERIFY(!QFileInfo::exists(r.env.file(kFolder)));
    QVERIFY(!r.p->btnApri->isEnabled());

    r.browse(source);
    // Exactly one file dialog was opened, with the strip's title.
    QCOMPARE(r.env.files.titles, QStringList{QStringLiteral("Selezionare il file da allegare:")});
    QCOMPARE(r.p->txtCopia->text(), QStringLiteral("lettera.pdf"));
    QVERIFY(r.p->btnApri->isEnabled());
    QCOMPARE(r.inFolder(QStringLiteral("lettera.pdf")), scan);
    // Only the copy is in the folder; no temporary or partial file is left behind.
    QCOMPARE(r.folderContents(), QStringList{QStringLiteral("lettera.pdf")});
    QVERIFY(r.env.messages.shown.isEmpty());
    // The chosen file stays where it was.
    QCOMPARE(QFileInfo(source).size(), scan.size());

    // The name reaches the card at the next Save, not before.
    QVERIFY(!QFileInfo::exists(r.env.file(QStringLiteral("2026.prt"))));
    r.fillMandatory();
    r.p->cmdSalva->click();
    QCOMPARE(r.stored().text(QStringLiteral("txtCopia")), QStringLiteral("lettera.pdf"));
}

void TestAttachments::browseCancelled()
{
    Register r;
    r.attached(QStringLiteral("vecchio.pdf"), "vecchio");
    r.p->txtCopia->setText(QStringLiteral("vecchio.pdf"));
    // A null path makes the dialog double return nullopt, as a cancelled file dialog does.
    r.browse(QString());
    QCOMPARE(r.p->txtCopia->text(), QStringLiteral("vecchio.pdf"));
    QCOMPARE(r.folderContents(), QStringList{QStringLiteral("vecchio.pdf")});
    QVERIFY(r.env.messages.shown.isEmpty());

    // Cancelled with no folder yet: none is made.
    Register fresh;
    fresh.browse(QString());
    QVERIFY(!QFileInfo::exists(fresh.env.file(kFolder)));
    QCOMPARE(fresh.p->txtCopia->text(), QString());
}

void TestAttachments::overwriteQuestion_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("No keeps the file in the folder") << false;
    QTest::newRow("Yes replaces it") << true;
}

void TestAttachments::overwriteQuestion()
{
    QFETCH(bool, yes);
    Register r;
    r.attached(QStringLiteral("contratto.pdf"), "versione di un'altra scheda");
    const QString source = r.outside(QStringLiteral("contratto.pdf"), "versione nuova");
    // Yes or No to the overwrite question that the existing file of the same name triggers.
    r.env.messages.answers.push_back(yes);
    r.browse(source);

    QCOMPARE(r.env.messages.shown.size(), 1);
    // Only one message, and it is the question, not a notice.
    QCOMPARE(r.env.messages.shown[0].form, ShownMessage::Question);
    QCOMPARE(
        r.env.messages.last(),
        QStringLiteral("Attenzione: nella cartella dei documenti allegati è presente un file con lo stesso "
                       "nome.\r\n\r\nSi vuole sovrascrivere il file esistente?"));
    // Either way the card names the file that is now in the folder.
    QCOMPARE(r.p->txtCopia->text(), QStringLiteral("contratto.pdf"));
    // Yes brings the new bytes; No keeps the ones already there.
    QCOMPARE(r.inFolder(QStringLiteral("contratto.pdf")),
             yes ? QByteArray("versione nuova") : QByteArray("versione di un'altra scheda"));
    QCOMPARE(r.folderContents(), QStringList{QStringLiteral("contratto.pdf")});
}

void TestAttachments::fileAlreadyInTheFolder()
{
    Register r;
    r.attached(QStringLiteral("atto.pdf"), "contenuto dell'atto");
    // The chosen file is the folder's own file, so source and target are the same file and its
    // bytes stay as they were whatever the answer. The name is cleared before each pass so that
    // the browse is what puts it back.
    for (bool yes : {true, false}) {
        r.p->txtCopia->clear();
        r.env.messages.answers.push_back(yes);
        r.browse(r.env.file(kFolder + QStringLiteral("atto.pdf")));
        QCOMPARE(r.p->txtCopia->text(), QStringLiteral("atto.pdf"));
        QCOMPARE(r.inFolder(QStringLiteral("atto.pdf")), QByteArray("contenuto dell'atto"));
        QCOMPARE(r.folderContents(), QStringList{QStringLiteral("atto.pdf")});
    }
    // One question per pass, so two in total, and the second is still a question.
    QCOMPARE(r.env.messages.shown.size(), 2);
    QCOMPARE(r.env.messages.shown[1].form, ShownMessage::Question);
}

void TestAttachments::clearThenSave()
{
    Register r;
    r.attached(QStringLiteral("lettera.pdf"), "scansione");
    r.storeCard(QStringLiteral("lettera.pdf"));
    // Loads card 1 from the register file written just above.
    r.p->cmdPrimo->click();
    QCOMPARE(r.p->txtCopia->text(), QStringLiteral("lettera.pdf"));
    QVERIFY(r.p->btnApri->isEnabled());

    // The register screen's clear button for the digital copy.
    r.p->imgCancella01->click();
    QCOMPARE(r.p->txtCopia->text(), QString());
    QVERIFY(!r.p->btnApri->isEnabled());
    r.fillMandatory();
    r.p->cmdSalva->click();
    // The card already existed in the file, so Save reports an update.
    QCOMPARE(r.env.messages.last(), TfrmProtocollo::kUpdated);
    QCOMPARE(r.stored().text(QStringLiteral("txtCopia")), QString());
    // Clearing drops only the name from the card; the file stays in the folder.
    QCOMPARE(r.inFolder(QStringLiteral("lettera.pdf")), QByteArray("scansione"));
}

void TestAttachments::openPassesTheQuotedPath()
{
    Register r;
    // A name with blanks, and one whose file was removed by hand: the shell
    // gets them as they are, and the program says nothing.
    const QString names[] = {QStringLiteral("lettera del 3 maggio.pdf"), QStringLiteral("rimosso.pdf"),
                             QStringLiteral("relazione..finale.pdf")};
    r.attached(names[0], "x");
    for (const QString& name : names) {
        // Blanks around the name are trimmed before the path is built, so the expected URL uses
        // the bare name.
        r.p->txtCopia->setText(QStringLiteral("  ") + name + QStringLiteral(" "));
        r.p->btnApri->click();
        QCOMPARE(r.opened().last(), r.urlOf(name));
    }
    // Each of the three names was handed to the opener double, even the one with no file behind
    // it.
    QCOMPARE(r.opened().size(), 3);
    QVERIFY(r.env.messages.shown.isEmpty());
    // The text handed to the shell is the whole path in double quotes.
    QCOMPARE(TMisc::toUrl(QLatin1Char('"') + r.env.file(kFolder + names[0]) + QLatin1Char('"')),
             r.urlOf(names[0]));
}

void TestAttachments::apriFollowsTheName()
{
    Register r;
    r.storeCard(QStringLiteral("scheda.pdf"));
    // No card is loaded yet, so there is no name to open.
    QVERIFY(!r.p->btnApri->isEnabled());
    r.p->cmdPrimo->click(); // loading a card
    QVERIFY(r.p->btnApri->isEnabled());
    r.p->cmdNuovo->click(); // clearing the card
    QVERIFY(!r.p->btnApri->isEnabled());
    // A name made only of blanks counts as no name.
    r.p->txtCopia->setText(QStringLiteral("   "));
    QVERIFY(!r.p->btnApri->isEnabled());
    // Moving onto the stored card, which names a copy, enables Apri again.
    r.p->cmdAvanti->click();
    QVERIFY(r.p->btnApri->isEnabled());
    // The screen is reopened through the start screen tile and the menu; the year typed before is
    // still in the menu's field.
    r.p->close(); // and showing the screen again starts a new card
    r.s->frmAvvio->imgPosta->click();
    r.s->frmMenuProtocollo->btnApriPreventivi->click();
    QVERIFY(r.p->isVisible());
    QVERIFY(!r.p->btnApri->isEnabled());
}

void TestAttachments::failedCopyKeepsThePreviousName_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("message");
    QTest::newRow("folder cannot be created")
        << QStringLiteral("folder") << AttachmentField::kFolderNotCreated;
    QTest::newRow("chosen file gone") << QStringLiteral("missing") << AttachmentField::kSourceUnreadable;
    // The source is a folder, so opening it as a file fails even though its name ends in .pdf.
    QTest::newRow("chosen path is a folder")
        << QStringLiteral("directory") << AttachmentField::kSourceUnreadable;
    // The attachments folder exists but refuses new files, so only the copy step fails.
    QTest::newRow("folder read-only") << QStringLiteral("readonly") << AttachmentField::kCopyFailed;
}

void TestAttachments::failedCopyKeepsThePreviousName()
{
    QFETCH(QString, failure);
    QFETCH(QString, message);
    Register r;
    r.p->txtCopia->setText(QStringLiteral("precedente.pdf"));
    QString source = r.outside(QStringLiteral("nuovo.pdf"), "nuovo");
    // Held through a pointer so it can be released before the final folder checks, which need to
    // read the folder.
    std::unique_ptr<ReadOnlyGuard> guard;
    if (failure == QLatin1String("folder")) {
        guard = std::make_unique<ReadOnlyGuard>(r.env.folder());
    } else if (failure == QLatin1String("missing")) {
        QFile::remove(source);
    } else if (failure == QLatin1String("directory")) {
        // The directory's name looks like a PDF, so only its type makes it unreadable.
        source = r.elsewhere.filePath(QStringLiteral("cartella.pdf"));
        QDir().mkpath(source);
    } else {
        QDir().mkpath(r.env.file(kFolder));
        guard = std::make_unique<ReadOnlyGuard>(r.env.file(kFolder));
    }
    // A guard that did not make writes fail would let the test pass without any failure, so the
    // test skips instead.
    if (guard && !guard->active()) QSKIP("this file system does not refuse writing");

    r.browse(source);
    QCOMPARE(r.env.messages.shown.size(), 1);
    QCOMPARE(r.env.messages.shown[0].form, ShownMessage::Notice);
    QCOMPARE(r.env.messages.shown[0].kind, NoticeKind::Error);
    QCOMPARE(r.env.messages.last(), message);
    QCOMPARE(r.p->txtCopia->text(), QStringLiteral("precedente.pdf"));
    // Permissions are restored before listing, so the folder can be read again.
    guard.reset();
    // No file from the failed copy is left, whole or partial, under any name containing the
    // source's name.
    QCOMPARE(r.folderContents().filter(QStringLiteral("nuovo")), QStringList());
    // The directory source was not copied into the folder as a directory either.
    QVERIFY(!QFileInfo::exists(r.env.file(kFolder + QStringLiteral("cartella.pdf"))));
}

void TestAttachments::failedOverwriteKeepsTheOldFile()
{
    // Yes to the overwrite question, then the copy fails: the file that other
    // cards name is still whole, and this card still names its own file.
    Register r;
    r.attached(QStringLiteral("contratto.pdf"), "la versione che altre schede nominano");
    r.p->txtCopia->setText(QStringLiteral("precedente.pdf"));
    // Made read-only after the old file is in place, so overwriting it must fail.
    ReadOnlyGuard guard(r.env.file(kFolder));
    if (!guard.active()) QSKIP("this file system does not refuse writing");
    r.env.messages.answers.push_back(true);
    r.browse(r.outside(QStringLiteral("contratto.pdf"), "nuova"));
    // The question and then the failure notice, in that order and nothing else.
    QCOMPARE(r.env.messages.texts(),
             QStringList({AttachmentField::kOverwrite, AttachmentField::kCopyFailed}));
    QCOMPARE(r.p->txtCopia->text(), QStringLiteral("precedente.pdf"));
    QCOMPARE(r.inFolder(QStringLiteral("contratto.pdf")),
             QByteArray("la versione che altre schede nominano"));
}

void TestAttachments::linkInTheFolderIsNotFollowed()
{
    // A link put into the folder by hand, named like the chosen file: Yes to
    // the question must not replace the file it points to.
    Register r;
    const QString target = r.outside(QStringLiteral("personale.txt"), "da non toccare");
    QDir().mkpath(r.env.file(kFolder));
    // A symbolic link in the folder, named like the source chosen below, pointing to a file
    // outside.
    QVERIFY(QFile::link(target, r.env.file(kFolder + QStringLiteral("nota.txt"))));
    r.env.messages.answers.push_back(true);
    QTemporaryDir other;
    QFile source(other.filePath(QStringLiteral("nota.txt")));
    QVERIFY(source.open(QIODevice::WriteOnly));
    source.write("nuova nota");
    source.close();
    // The source sits in a third directory so that its name can match the link's.
    r.browse(source.fileName());
    QCOMPARE(r.env.messages.texts(),
             QStringList({AttachmentField::kOverwrite, AttachmentField::kCopyFailed}));
    QFile kept(target);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("da non toccare"));
    // The failed copy leaves the name as it was before, which here is empty.
    QCOMPARE(r.p->txtCopia->text(), QString());
}

void TestAttachments::namesThatCannotBeStored_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("storable");
    // 246 letters plus ".pdf" make 250 characters, the card's limit; 247 letters make 251, one too
    // many.
    QTest::newRow("250 characters") << QString(246, QLatin1Char('a')) + QStringLiteral(".pdf") << true;
    QTest::newRow("251 characters") << QString(247, QLatin1Char('a')) + QStringLiteral(".pdf") << false;
    // è and à exist in Windows-1252, so this name is stored unchanged.
    QTest::newRow("accented, in the code page") << QString::fromUtf8("perizia è già pronta.pdf") << true;
    // This name holds letters that Windows-1252 lacks, so the stored name would differ from the
    // file's.
    QTest::newRow("outside the code page") << QString::fromUtf8("Łódź.pdf") << false;
    // Both characters exist in the code page but are still refused as part of a name.
    QTest::newRow("line feed in the name") << QStringLiteral("due\nrighe.pdf") << false;
    QTest::newRow("backslash in the name") << QStringLiteral("a\\b.pdf") << false;
}

void TestAttachments::namesThatCannotBeStored()
{
    // The card stores 250 Windows-1252 characters: a name it cannot hold as
    // it is would name a file that is not there.
    QFETCH(QString, name);
    QFETCH(bool, storable);
    Register r;
    r.p->txtCopia->setText(QStringLiteral("precedente.pdf"));
    r.browse(r.outside(name, "contenuto"));
    if (storable) {
        QCOMPARE(r.p->txtCopia->text(), name);
        QCOMPARE(r.inFolder(name), QByteArray("contenuto"));
        r.fillMandatory();
        r.p->cmdSalva->click();
        QCOMPARE(r.stored().text(QStringLiteral("txtCopia")), name);
    } else {
        // A single warning; the previous name stays and nothing is copied.
        QCOMPARE(r.env.messages.texts(), QStringList{AttachmentField::kNameNotStorable});
        QCOMPARE(r.env.messages.shown[0].kind, NoticeKind::Warning);
        QCOMPARE(r.p->txtCopia->text(), QStringLiteral("precedente.pdf"));
        QCOMPARE(r.folderContents(), QStringList());
    }
}

void TestAttachments::storedNamesNeverLeaveTheFolder_data()
{
    QTest::addColumn<QString>("name");
    // Each row is a name that does not resolve to a plain file inside the attachments folder: one
    // that climbs out, one that is the folder or its parent, one absolute, one in a subfolder, one
    // with backslashes, and one with a control character.
    QTest::newRow("parent folder") << QStringLiteral("../Sintoria.ini");
    QTest::newRow("just dot dot") << QStringLiteral("..");
    QTest::newRow("just dot") << QStringLiteral(".");
    QTest::newRow("absolute path") << QStringLiteral("/etc/passwd");
    QTest::newRow("subfolder") << QStringLiteral("sotto/file.pdf");
    QTest::newRow("backslashes") << QStringLiteral("..\\..\\Sintoria.ini");
    QTest::newRow("control character") << QStringLiteral("a\tb.pdf");
}

void TestAttachments::storedNamesNeverLeaveTheFolder()
{
    // An archive can come from anywhere: a name in it that is not a plain file
    // name opens nothing, in the strip and in the dialog alike.
    QFETCH(QString, name);
    Register r;
    // The same name is stored as the digital copy and as the first further file, with a
    // description.
    r.storeCard(name, {name, QStringLiteral("descrizione")});
    r.p->cmdPrimo->click();
    // The name is loaded as stored, and Apri is enabled; the name is checked only when something
    // is opened.
    QCOMPARE(r.p->txtCopia->text(), name);
    QVERIFY(r.p->btnApri->isEnabled());
    // The strip's Apri is tried first, then the dialog's first slot through the handler.
    r.p->btnApri->click();
    r.env.dialogs.handlers.insert(QStringLiteral("TfrmAllegaCartella"),
                                  [](QDialog& d) { asAttachDialog(d).btnApri01->click(); });
    r.p->cmdFile->click();
    // Neither click reached the opener, and each showed the not-a-file-name notice once, two in
    // all.
    QCOMPARE(r.opened(), QList<QUrl>());
    QCOMPARE(r.env.messages.texts(), QStringList(2, AttachmentField::kNotAFileName));

    // Sfoglia on such a card writes only inside the folder.
    r.env.write(QStringLiteral("Sintoria.ini"), "impostazioni");
    r.browse(r.outside(QStringLiteral("Sintoria.ini"), "allegato"));
    QCOMPARE(r.env.read(QStringLiteral("Sintoria.ini")), QByteArray("impostazioni"));
    // The copy takes the chosen file's base name inside the attachments folder, and the file in
    // the program folder keeps its bytes.
    QCOMPARE(r.inFolder(QStringLiteral("Sintoria.ini")), QByteArray("allegato"));
    QCOMPARE(r.p->txtCopia->text(), QStringLiteral("Sintoria.ini"));
}

void TestAttachments::dialogOpensWithTheCardsValues()
{
    Register r;
    // Slot 2 has a description but no file, and slot 3 a file but no description.
    r.storeCard(QString(),
                {QStringLiteral("primo.pdf"), QStringLiteral("Prima descrizione"), QString(),
                 QStringLiteral("Descrizione senza file"), QStringLiteral("terzo.odt"), QString()});
    r.p->cmdPrimo->click();
    r.p->lblFile01->setText(QStringLiteral("  primo.pdf  ")); // trimmed on the way in
    QStringList seen;
    r.env.dialogs.handlers.insert(QStringLiteral("TfrmAllegaCartella"), [&](QDialog& d) {
        TfrmAllegaCartella& a = asAttachDialog(d);
        // The dialog is parented to the screen that opened it, and carries that screen's tag in
        // lblMemory.
        QCOMPARE(a.parentWidget(), r.p);
        QCOMPARE(a.lblMemory()->text(), QStringLiteral("protocollo"));
        seen = QStringList{a.txtFile01->text(), a.txtDesc01->text(), a.txtFile02->text(),
                           a.txtDesc02->text(), a.txtFile03->text(), a.txtDesc03->text()};
        // Apri is enabled only for slots that name a file; slot 2 has none.
        QVERIFY(a.btnApri01->isEnabled());
        QVERIFY(!a.btnApri02->isEnabled());
        QVERIFY(a.btnApri03->isEnabled());
    });
    r.p->cmdFile->click();
    // Exactly one dialog was run, and it was the attachments dialog.
    QCOMPARE(r.env.dialogs.opened, QStringList{QStringLiteral("TfrmAllegaCartella")});
    QCOMPARE(seen,
             QStringList({QStringLiteral("primo.pdf"), QStringLiteral("Prima descrizione"), QString(),
                          QStringLiteral("Descrizione senza file"), QStringLiteral("terzo.odt"), QString()}));
}

void TestAttachments::dialogApplicaHandsTheValuesBack()
{
    Register r;
    // Filled first, so that the Save later in the test is accepted.
    r.fillMandatory();
    r.env.dialogs.handlers.insert(QStringLiteral("TfrmAllegaCartella"), [](QDialog& d) {
        TfrmAllegaCartella& a = asAttachDialog(d);
        // Some values are set directly and some typed; either way, blanks around them are trimmed
        // before they reach the labels.
        a.txtFile02->setText(QStringLiteral(" allegato.pdf "));
        QTest::keyClicks(a.txtDesc02, QStringLiteral("  Ricevuta di consegna "));
        QTest::keyClicks(a.txtDesc03, QStringLiteral("Solo descrizione"));
        a.btnApplica->click();
        // Applica accepts the dialog.
        QCOMPARE(a.result(), int(QDialog::Accepted));
    });
    r.p->cmdFile->click();
    QCOMPARE(labelTexts(r.p), QStringList({QString(), QString(), QStringLiteral("allegato.pdf"),
                                           QStringLiteral("Ricevuta di consegna"), QString(),
                                           QStringLiteral("Solo descrizione")}));
    // Kept by the card at its next Save.
    r.p->cmdSalva->click();
    const Record card = r.stored();
    QCOMPARE(card.text(QStringLiteral("lblFile02")), QStringLiteral("allegato.pdf"));
    QCOMPARE(card.text(QStringLiteral("lblDesc02")), QStringLiteral("Ricevuta di consegna"));
    QCOMPARE(card.text(QStringLiteral("lblDesc03")), QStringLiteral("Solo descrizione"));

    // Applied and then left without Save: nothing reaches the file.
    r.env.dialogs.handlers.insert(QStringLiteral("TfrmAllegaCartella"), [](QDialog& d) {
        TfrmAllegaCartella& a = asAttachDialog(d);
        a.txtDesc01->setText(QStringLiteral("Non salvata"));
        a.btnApplica->click();
    });
    r.p->cmdFile->click();
    // Applica changes the label at once, before any Save.
    QCOMPARE(r.p->lblDesc01->text(), QStringLiteral("Non salvata"));
    // Nuovo leaves the card without a Save: the stored card keeps an empty first description and
    // every label is cleared.
    r.p->cmdNuovo->click();
    QCOMPARE(r.stored().text(QStringLiteral("lblDesc01")), QString());
    QCOMPARE(labelTexts(r.p), QStringList(6, QString()));
}

void TestAttachments::dialogAnnullaLeavesTheCard()
{
    Register r;
    r.storeCard(QString(), {QStringLiteral("primo.pdf"), QStringLiteral("Prima descrizione")});
    r.p->cmdPrimo->click();
    const QStringList before = labelTexts(r.p);
    const QString source = r.outside(QStringLiteral("secondo.pdf"), "secondo");
    r.env.dialogs.handlers.insert(QStringLiteral("TfrmAllegaCartella"), [&](QDialog& d) {
        TfrmAllegaCartella& a = asAttachDialog(d);
        // Typed after the existing description, so Annulla has a real change to throw away.
        QTest::keyClicks(a.txtDesc01, QStringLiteral(" cambiata"));
        r.env.files.next.push_back(source);
        // Sfoglia inside the dialog copies at once, before the dialog is applied or cancelled.
        a.btnSfoglia02->click();
        a.btnAnnulla->click();
        // Annulla rejects the dialog.
        QCOMPARE(a.result(), int(QDialog::Rejected));
    });
    r.p->cmdFile->click();
    // The labels are exactly as they were before the dialog.
    QCOMPARE(labelTexts(r.p), before);
    // What Sfoglia copied stays in the folder.
    QCOMPARE(r.inFolder(QStringLiteral("secondo.pdf")), QByteArray("secondo"));
}

void TestAttachments::dialogApplicaReachesTheScreenThatOpenedIt_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("screen");
    QTest::newRow("register") << QStringLiteral("protocollo") << QStringLiteral("frmProtocollo");
    QTest::newRow("deeds") << QStringLiteral("atti") << QStringLiteral("frmAtti");
    QTest::newRow("documents") << QStringLiteral("altri") << QStringLiteral("frmAltri");
}

void TestAttachments::dialogApplicaReachesTheScreenThatOpenedIt()
{
    QFETCH(QString, tag);
    QFETCH(QString, screen);
    Register r;
    // All six labels of all three screens start as "prima", so any label that changes shows which
    // screen Applica reached.
    const QList<QWidget*> cards = {r.s->frmProtocollo, r.s->frmAtti, r.s->frmAltri};
    const QStringList names = {QStringLiteral("lblFile01"), QStringLiteral("lblDesc01"),
                               QStringLiteral("lblFile02"), QStringLiteral("lblDesc02"),
                               QStringLiteral("lblFile03"), QStringLiteral("lblDesc03")};
    QHash<QWidget*, QList<QLabel*>> labels;
    for (QWidget* card : cards) {
        for (const QString& name : names) {
            QLabel* l = card->findChild<QLabel*>(name);
            // When a label is missing, the failure names the screen and the label.
            QVERIFY2(l, qPrintable(card->objectName() + QLatin1Char(' ') + name));
            l->setText(QStringLiteral("prima"));
            labels[card].append(l);
        }
    }
    // Applica in the dialog that the screen's own button opens, with the
    // screen's tag: the values come back trimmed, to that screen alone.
    RecordScreen* opener = nullptr;
    for (QWidget* card : cards)
        if (card->objectName() == screen) opener = qobject_cast<RecordScreen*>(card);
    QVERIFY(opener);
    QString tagSeen;
    r.env.dialogs.handlers.insert(QStringLiteral("TfrmAllegaCartella"), [&](QDialog& d) {
        TfrmAllegaCartella& a = asAttachDialog(d);
        tagSeen = a.tag();
        const QList<QLineEdit*> fields = {a.txtFile01, a.txtDesc01, a.txtFile02,
                                          a.txtDesc02, a.txtFile03, a.txtDesc03};
        for (int i = 0; i < fields.size(); ++i)
            fields[i]->setText(QStringLiteral(" valore %1 ").arg(i + 1));
        a.btnApplica->click();
        QCOMPARE(a.result(), int(QDialog::Accepted));
        for (int i = 0; i < fields.size(); ++i)
            QCOMPARE(a.values()[i], QStringLiteral("valore %1").arg(i + 1));
    });
    opener->cmdFile->click();
    QCOMPARE(tagSeen, tag);
    for (QWidget* card : cards) {
        for (int i = 0; i < names.size(); ++i) {
            // Only the screen that opened the dialog gets the new values; the other two keep
            // "prima".
            const QString expected = card->objectName() == screen ? QStringLiteral("valore %1").arg(i + 1)
                                                                  : QStringLiteral("prima");
            QCOMPARE(labels[card][i]->text(), expected);
        }
    }
}

void TestAttachments::deedsAndDocumentsShareTheStrip()
{
    // The same strip and dialog on the other two card screens, with their own
    // clear button and caller tag.
    Register r;
    // The register screen is closed first; the loop then opens each of the other two from the
    // start screen's tiles.
    r.p->cmdEsci->click();
    const struct {
        RecordScreen* screen;
        PictureButton* tile;
        QString tag;
    } screens[] = {{r.s->frmAtti, r.s->frmAvvio->imgAtti, QStringLiteral("atti")},
                   {r.s->frmAltri, r.s->frmAvvio->imgAltri, QStringLiteral("altri")}};
    for (const auto& c : screens) {
        c.tile->click();
        QVERIFY(c.screen->isVisible());
        // On these screens the clear button is named btnCancella, not imgCancella01 as on the
        // register.
        auto* clear = c.screen->findChild<PictureButton*>(QStringLiteral("btnCancella"));
        QVERIFY(clear);
        const QString name = c.tag + QStringLiteral(".pdf");
        // The file's bytes are the tag itself, so each screen's copy is told apart from the
        // other's.
        r.env.files.next.push_back(r.outside(name, c.tag.toLatin1()));
        c.screen->btnSfoglia->click();
        QCOMPARE(c.screen->txtCopia->text(), name);
        QCOMPARE(r.inFolder(name), c.tag.toLatin1());
        c.screen->btnApri->click();
        QCOMPARE(r.opened().last(), r.urlOf(name));
        clear->click();
        QCOMPARE(c.screen->txtCopia->text(), QString());
        QVERIFY(!c.screen->btnApri->isEnabled());

        QString tagSeen;
        r.env.dialogs.handlers.insert(QStringLiteral("TfrmAllegaCartella"), [&](QDialog& d) {
            TfrmAllegaCartella& a = asAttachDialog(d);
            // The caller tag is read from lblMemory's text.
            tagSeen = a.lblMemory()->text();
            a.txtDesc03->setText(QStringLiteral("Descrizione"));
            a.btnApplica->click();
        });
        c.screen->cmdFile->click();
        QCOMPARE(tagSeen, c.tag);
        QCOMPARE(c.screen->lblDesc03->text(), QStringLiteral("Descrizione"));
        // The description makes the new card a changed one: leaving asks,
        // and No lets it go.
        r.env.messages.threeWayAnswers.push_back(Answer::No);
        c.screen->cmdEsci->click();
        QVERIFY(!c.screen->isVisible());
    }
    // The register screen's label was not touched by either screen's dialog.
    QCOMPARE(r.s->frmProtocollo->lblDesc03->text(), QString());
    // Exactly one save question per screen, and nothing else shown.
    QCOMPARE(r.env.messages.texts(), (QStringList{RecordScreen::kSaveChanges, RecordScreen::kSaveChanges}));
}

void TestAttachments::dialogWithoutACardTagStaysOpen()
{
    Register r;
    // Tags that differ from a card screen's tag only by case, that are the label's default text,
    // or that name no screen at all: Applica keeps the dialog open and hands back no values.
    for (const QString& tag :
         {QStringLiteral("lblMemory"), QStringLiteral("Protocollo"), QStringLiteral("datareg")}) {
        // Built directly instead of through ScriptedDialogs, so show() and isVisible() show
        // whether Applica closed it.
        TfrmAllegaCartella a(r.env.ctx, r.p);
        a.setTag(tag);
        a.txtDesc01->setText(QStringLiteral("descrizione"));
        a.show();
        a.btnApplica->click();
        QVERIFY2(a.isVisible(), qPrintable(tag));
        QCOMPARE(a.values(), TfrmAllegaCartella::Values{});
    }
    // The tag compares after trimming blanks.
    TfrmAllegaCartella a(r.env.ctx, r.p);
    // Blanks around the tag are trimmed before it is compared, so this tag still matches.
    a.setTag(QStringLiteral(" protocollo "));
    a.txtDesc01->setText(QStringLiteral("descrizione"));
    a.show();
    a.btnApplica->click();
    QVERIFY(!a.isVisible());
    QCOMPARE(a.result(), int(QDialog::Accepted));
    // values() runs file 1, description 1, file 2 and so on, so index 1 is the first description.
    QCOMPARE(a.values()[1], QStringLiteral("descrizione"));
}

void TestAttachments::dialogSlotsWorkLikeTheStrip()
{
    Register r;
    r.attached(QStringLiteral("esistente.pdf"), "vecchio");
    TfrmAllegaCartella a(r.env.ctx, r.p);
    a.setTag(QStringLiteral("protocollo"));
    // The five arrays share an index, one per slot.
    QLineEdit* files[] = {a.txtFile01, a.txtFile02, a.txtFile03};
    QPushButton* browse[] = {a.btnSfoglia01, a.btnSfoglia02, a.btnSfoglia03};
    QPushButton* open[] = {a.btnApri01, a.btnApri02, a.btnApri03};
    PictureButton* clear[] = {a.imgCancella01, a.imgCancella02, a.imgCancella03};
    QLineEdit* descriptions[] = {a.txtDesc01, a.txtDesc02, a.txtDesc03};

    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("allegato %1.pdf").arg(i + 1);
        descriptions[i]->setText(QStringLiteral("descrizione"));
        QVERIFY(!open[i]->isEnabled());
        r.env.files.next.push_back(r.outside(name, name.toLatin1()));
        browse[i]->click();
        QCOMPARE(files[i]->text(), name);
        QCOMPARE(r.inFolder(name), name.toLatin1());
        QVERIFY(open[i]->isEnabled());
        open[i]->click();
        QCOMPARE(r.opened().last(), r.urlOf(name));
        // The other slots are untouched.
        for (int j = i + 1; j < 3; ++j)
            QCOMPARE(files[j]->text(), QString());
        clear[i]->click();
        QCOMPARE(files[i]->text(), QString());
        QVERIFY(!open[i]->isEnabled());
        // Clearing drops only the file name: the description and the copied file stay.
        QCOMPARE(descriptions[i]->text(), QStringLiteral("descrizione"));
        QVERIFY(QFileInfo::exists(r.env.file(kFolder + name)));
    }
    // One file dialog per slot, each with the same title.
    QCOMPARE(r.env.files.titles, QStringList(3, AttachmentField::kDialogTitle));

    // The overwrite question and a failed copy, as on the strip.
    r.env.messages.answers.push_back(false);
    r.env.files.next.push_back(r.outside(QStringLiteral("esistente.pdf"), "nuovo"));
    a.btnSfoglia02->click();
    QCOMPARE(a.txtFile02->text(), QStringLiteral("esistente.pdf"));
    QCOMPARE(r.inFolder(QStringLiteral("esistente.pdf")), QByteArray("vecchio"));
    // A path in the source directory that was never written, so the copy cannot read it.
    r.env.files.next.push_back(r.elsewhere.filePath(QStringLiteral("sparito.pdf")));
    a.btnSfoglia02->click();
    // The failed copy leaves the name from the previous browse.
    QCOMPARE(a.txtFile02->text(), QStringLiteral("esistente.pdf"));
    QCOMPARE(r.env.messages.texts(),
             QStringList({AttachmentField::kOverwrite, AttachmentField::kSourceUnreadable}));
}

void TestAttachments::dialogLooksAndNames()
{
    Register r;
    TfrmAllegaCartella a(r.env.ctx, r.p);
    // The title begins with a blank.
    QCOMPARE(a.windowTitle(), QStringLiteral(" Allega file"));
    QCOMPARE(a.size(), QSize(634, 534));
    QCOMPARE(a.panContainer->size(), QSize(609, 503));
    QCOMPARE(a.lblMemory()->text(), QStringLiteral("lblMemory"));
    QCOMPARE(unnamedControls(&a), QStringList());
    // Either the field's accessible name or the text of its label titFile02 is accepted.
    QCOMPARE(a.txtFile02->accessibleName().isEmpty()
                 ? a.findChild<QLabel*>(QStringLiteral("titFile02"))->text()
                 : a.txtFile02->accessibleName(),
             QString::fromUtf8("Nome 2° file allegato:"));
    // The file fields are read-only and change only through Sfoglia and clear; the descriptions
    // are typed into.
    for (QLineEdit* f : {a.txtFile01, a.txtFile02, a.txtFile03})
        QVERIFY(f->isReadOnly());
    for (QLineEdit* d : {a.txtDesc01, a.txtDesc02, a.txtDesc03})
        QVERIFY(!d->isReadOnly());

    // The dialog's tab order, slot by slot.
    const QList<QWidget*> order = {a.txtFile01,    a.btnSfoglia01, a.btnApri01,  a.txtDesc01, a.txtFile02,
                                   a.btnSfoglia02, a.btnApri02,    a.txtDesc02,  a.txtFile03, a.btnSfoglia03,
                                   a.btnApri03,    a.txtDesc03,    a.btnApplica, a.btnAnnulla};
    QStringList expected, chain;
    for (QWidget* w : order)
        expected.append(w->objectName());
    // Walks the focus chain from the first control, keeping only the listed widgets. It stops when
    // it is back at the start or has as many names as the list, so the comparison checks their
    // order without caring about other widgets in between.
    QWidget* w = order[0];
    do {
        if (order.contains(w)) chain.append(w->objectName());
        w = w->nextInFocusChain();
    } while (w != order[0] && chain.size() < order.size());
    QCOMPARE(chain, expected);

    // Enter in a description applies; Enter on a focused button presses it.
    a.setTag(QStringLiteral("protocollo"));
    a.show();
    // Waits for the window to be shown, so that focus and key events reach the widgets.
    QVERIFY(QTest::qWaitForWindowExposed(&a));
    r.env.files.next.push_back(QString());
    // Return on the focused Sfoglia presses it: the file dialog opens once, is cancelled by the
    // null answer, and the dialog stays open.
    QTest::keyClick(a.btnSfoglia03, Qt::Key_Return);
    QCOMPARE(r.env.files.titles.size(), 1);
    QVERIFY(a.isVisible());
    a.txtDesc02->setFocus();
    QTest::keyClicks(a.txtDesc02, QStringLiteral("Verbale"));
    // Return in a description accepts the dialog.
    QTest::keyClick(a.txtDesc02, Qt::Key_Return);
    QVERIFY(!a.isVisible());
    QCOMPARE(a.result(), int(QDialog::Accepted));
    // Index 3 is the second slot's description.
    QCOMPARE(a.values()[3], QStringLiteral("Verbale"));
}

QTEST_MAIN(TestAttachments)
#include "test_attachments.moc"
