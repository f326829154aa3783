/*
 * Tests the folder integrity check and the tail cut against a temporary program folder. Folder
 * builds deed, document and register archives whose attachment names match the files in
 * Documenti_Allegati. Each test edits the in-memory card lists, writes them, runs
 * integrity::check, and compares the report's fields and the text of integrity::lines. Snapshots
 * show that a check leaves every file as it was. The cut tests take the record size and tail
 * length from a report and then change the file, hold its write lock or make it read-only, to see
 * whether cutTail still acts.
 */
#include "storage/ArchiveFile.h"
#include "support/RecordFormat.h"
#include "support/TestSupport.h"
#include "tools/IntegrityCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

using recordformat::Archive;
using recordformat::Card;

namespace {

// The copy made by a cut is named after this moment: 12 December 2026, 23:05:09 gives the suffix
// ".coda-20261212-230509" expected in cutKeepsTheTailAndLeavesTheCards.
const QDateTime kWhen(QDate(2026, 12, 12), QTime(23, 5, 9));

// A program folder whose archives and attachments agree with one another.
class Folder final {
public:
    // The three attachments are created before any card names them, and the cards name all three.
    // That way a folder written unchanged has neither missing attachments nor orphan files. Cards
    // stay in memory until write().
    Folder()
    {
        QDir(path()).mkdir(QStringLiteral("Documenti_Allegati"));
        attach(QStringLiteral("atto.pdf"));
        attach(QStringLiteral("planimetria 1.png"));
        attach(QStringLiteral("lettera.pdf"));

        // The first deed names atto.pdf and "planimetria 1.png", with a blank in the name. Its
        // subject fills the whole 250-character width, so a length byte equal to the width must
        // not count as a fault. 29/02/2024 is a real leap day.
        deeds = {Card(Archive::Deeds, 'x')
                     .set("txtAtto", QStringLiteral("Locazione"))
                     .set("txtOggetto", QString(250, u'o')) // a field filled to its width
                     .set("txtDataSti", QStringLiteral("29/02/2024"))
                     .set("txtDataNasc01", QStringLiteral("01/01/1960"))
                     .set("txtCopia", QStringLiteral("atto.pdf"))
                     .set("lblFile01", QStringLiteral("planimetria 1.png"))
                     .set("chkDaRegistrare", QStringLiteral("S\u00EC")),
                 Card(Archive::Deeds).set("txtAtto", QStringLiteral("Comodato"))};
        documents = {Card(Archive::Documents)
                         .set("txtDocumento", QStringLiteral("Verbale"))
                         .set("txtOggetto", QStringLiteral("Però è così"))
                         .set("txtDataPro", QStringLiteral("31/12/2025"))
                         .set("txtCopia", QStringLiteral("lettera.pdf"))};
        // The clean-folder test expects no gap or duplicate here, so "9" without a year must
        // follow 8/2026 as protocol number 9.
        year = {registerCard(QStringLiteral("7/2026")), registerCard(QStringLiteral("8/2026")),
                registerCard(QStringLiteral("9"))};
    }

    // This is static so that tests can add register cards with chosen numbers. Every card it makes
    // names lettera.pdf, so adding more never creates an orphan or a missing attachment.
    static Card registerCard(const QString& number)
    {
        return Card(Archive::Register)
            .set("txtNumero", number)
            .set("optEntrata", QStringLiteral("In entrata"))
            .set("txtDataReg", QStringLiteral("12/12/2026"))
            .set("txtCopia", QStringLiteral("lettera.pdf"));
    }

    // The trailing slash lets file() and attach() append a bare name.
    QString path() const { return m_dir.path() + QLatin1Char('/'); }
    QString file(const QString& name) const { return path() + name; }
    // A failing QVERIFY inside this helper marks the running test as failed and leaves only the
    // helper.
    void attach(const QString& name) const
    {
        QFile f(path() + QStringLiteral("Documenti_Allegati/") + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("allegato");
    }

    // Each call rewrites all three archives from the current lists. A non-empty tail is appended
    // to Atti.pro alone, which leaves its size short of a whole number of cards.
    void write(const QByteArray& deedsTail = {}) const
    {
        QVERIFY(recordformat::writeFile(file(QStringLiteral("Atti.pro")), deeds));
        QVERIFY(recordformat::writeFile(file(QStringLiteral("Altri_Documenti.pro")), documents));
        QVERIFY(recordformat::writeFile(file(QStringLiteral("2026.prt")), year));
        if (!deedsTail.isEmpty()) {
            QFile f(file(QStringLiteral("Atti.pro")));
            QVERIFY(f.open(QIODevice::Append));
            f.write(deedsTail);
        }
    }

    // Every file of the folder and its contents, to show that nothing changed.
    QMap<QString, QByteArray> snapshot() const
    {
        // Both the folder and Documenti_Allegati are read, hidden files included, so any file a
        // check creates or changes shows up in the comparison. A file that cannot be opened is
        // left out.
        QMap<QString, QByteArray> out;
        for (const QString& sub : {QString(), QStringLiteral("Documenti_Allegati/")}) {
            for (const QString& name : QDir(path() + sub).entryList(QDir::Files | QDir::Hidden)) {
                QFile f(path() + sub + name);
                if (f.open(QIODevice::ReadOnly)) out.insert(sub + name, f.readAll());
            }
        }
        return out;
    }

    // These lists are public so tests can plant faults in the cards before calling write().
    QList<Card> deeds, documents, year;

private:
    // The temporary directory and everything written into it are removed when the Folder is
    // destroyed.
    QTemporaryDir m_dir;
};

// On failure this returns a marker instead of empty bytes, so a missing file never compares equal
// to an empty expectation.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Each fault is rendered as "position control caption [detail]", and the faults are joined with ";
// ". An empty list gives an empty string, which is what the fault-free comparisons expect.
QString describe(const QList<integrity::FieldFault>& faults)
{
    QStringList out;
    for (const integrity::FieldFault& f : faults)
        out.append(QStringLiteral("%1 %2 %3 [%4]").arg(f.position).arg(f.control, f.caption, f.detail));
    return out.join(QStringLiteral("; "));
}

// The returned pointer points into report.archives and is valid only while that report exists.
const integrity::ArchiveReport* archiveNamed(const integrity::Report& report, const QString& name)
{
    for (const integrity::ArchiveReport& a : report.archives) {
        if (a.fileName == name) return &a;
    }
    return nullptr;
}

} // namespace

class TestIntegrity final : public QObject {
    Q_OBJECT
private slots:
    void cleanFolderReportsNothing();
    void plantedFaultsAreReportedExactly();
    void datesConvertOnlyAsRealDays();
    void archiveThatCannotBeReadIsReported();
    void cutKeepsTheTailAndLeavesTheCards();
    void cutRefusesAChangedFile();
    void cutWaitsForAnotherWriter();
    void cutOfAReadOnlyArchiveFails();
};

void TestIntegrity::cleanFolderReportsNothing()
{
    {
        // Nothing to check in an empty folder, and nothing gets created.
        QTemporaryDir empty;
        // check must not create anything in the folder it reads, as the entry list checked below
        // shows.
        const integrity::Report report = integrity::check(empty.path());
        QVERIFY(report.clean());
        QVERIFY(report.archives.isEmpty());
        QVERIFY(QDir(empty.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }
    Folder folder;
    folder.write();
    // Files that only look like register years are not archives.
    QVERIFY(recordformat::writeFile(folder.file(QStringLiteral("20266.prt")), {Card(Archive::Deeds)}));
    QVERIFY(recordformat::writeFile(folder.file(QStringLiteral("anno.prt")), {Card(Archive::Deeds)}));

    const integrity::Report report = integrity::check(folder.path());
    QCOMPARE(report.faultCount(), 0);
    QCOMPARE(integrity::lines(report), (QStringList{
                                           QStringLiteral("Atti.pro: 2 schede."),
                                           QStringLiteral("Altri_Documenti.pro: 1 scheda."),
                                           QStringLiteral("2026.prt: 3 schede."),
                                           QStringLiteral("Nessun problema rilevato negli archivi."),
                                       }));
}

// Eight faults are planted, one of each kind: the tail, a length byte, a date, an undefined byte,
// a duplicate number, a gap, a missing attachment and an orphan file.
void TestIntegrity::plantedFaultsAreReportedExactly()
{
    Folder folder;
    // A length byte beyond the width; the bytes it counts run into the next field,
    // which still holds its own name.
    folder.deeds[0].setRaw("txtNote", QByteArray(255, 'n')).set("txtCopia", QStringLiteral("atto.pdf"));
    folder.deeds[1].set("txtDataSca", QStringLiteral("31/02/2026")); // no such day
    folder.deeds[1].set("lblFile02", QStringLiteral("manca.pdf"));   // no such file
    folder.documents[0].setRaw("txtOggetto", QByteArray("Perch\x81 no"));
    // Inserting at index 1 gives 7, 7, 8, 9, 12 (five cards). The two 7s sit at card positions 1
    // and 2.
    folder.year.insert(1, Folder::registerCard(QStringLiteral("7/2026"))); // 7 twice
    folder.year.append(Folder::registerCard(QStringLiteral("12/2026")));   // 10 and 11 skipped
    folder.attach(QStringLiteral("orfano.txt"));
    // The tail is made of 0x81, a byte with no character in Windows-1252. deeds->undefinedBytes is
    // still expected to be empty, which shows the tail is not scanned as a card.
    folder.write(QByteArray(100, '\x81'));
    const auto before = folder.snapshot();

    const integrity::Report report = integrity::check(folder.path());
    QCOMPARE(report.archives.size(), 3);
    const integrity::ArchiveReport* deeds = archiveNamed(report, QStringLiteral("Atti.pro"));
    const integrity::ArchiveReport* documents = archiveNamed(report, QStringLiteral("Altri_Documenti.pro"));
    const integrity::ArchiveReport* year = archiveNamed(report, QStringLiteral("2026.prt"));
    QVERIFY(deeds && documents && year);

    // The undefined bytes of the tail are not a card's: only its length is a fault.
    QCOMPARE(deeds->cards, 2);
    QCOMPARE(deeds->tailBytes, 100);
    // Card positions in the report start at 1.
    QCOMPARE(describe(deeds->lengthBeyondWidth), QStringLiteral("1 txtNote Note: [255 > 250]"));
    QCOMPARE(describe(deeds->badDates), QStringLiteral("2 txtDataSca Data scadenza: [31/02/2026]"));
    QCOMPARE(describe(deeds->undefinedBytes), QString());
    QCOMPARE(describe(documents->undefinedBytes), QStringLiteral("1 txtOggetto Oggetto: [81]"));
    QCOMPARE(documents->tailBytes, 0);
    QCOMPARE(documents->faultCount(), 1);
    QCOMPARE(year->duplicates.size(), 1);
    QCOMPARE(year->duplicates[0].number, 7);
    QCOMPARE(year->duplicates[0].positions, (QList<std::int64_t>{1, 2}));
    QCOMPARE(year->gaps.size(), 1);
    QCOMPARE(year->gaps[0].first, 10);
    QCOMPARE(year->gaps[0].last, 11);
    QCOMPARE(year->faultCount(), 2);
    QCOMPARE(report.missingAttachments.size(), 1);
    QCOMPARE(report.missingAttachments[0].fileName, QStringLiteral("Atti.pro"));
    QCOMPARE(report.missingAttachments[0].position, 2);
    QCOMPARE(report.missingAttachments[0].control, QStringLiteral("lblFile02"));
    QCOMPARE(report.missingAttachments[0].name, QStringLiteral("manca.pdf"));
    QCOMPARE(report.orphanFiles, QStringList{QStringLiteral("orfano.txt")});
    QCOMPARE(report.faultCount(), 8);

    // The lines come per archive: first its card count, then its faults, for deeds, documents and
    // the register in that order. The attachment faults follow, and the total comes last.
    QCOMPARE(
        integrity::lines(report),
        (QStringList{
            QStringLiteral("Atti.pro: 2 schede."),
            QStringLiteral("Atti.pro: la dimensione del file non è un multiplo della scheda; "
                           "gli ultimi 100 byte non formano una scheda e non sono contati."),
            QStringLiteral("Atti.pro, scheda 1, campo \"Note:\": il byte di lunghezza supera l'ampiezza "
                           "del campo (255 > 250)."),
            QStringLiteral(
                "Atti.pro, scheda 2, campo \"Data scadenza:\": la data \"31/02/2026\" non è valida."),
            QStringLiteral("Altri_Documenti.pro: 1 scheda."),
            QStringLiteral("Altri_Documenti.pro, scheda 1, campo \"Oggetto:\": caratteri non definiti in "
                           "Windows-1252 (byte 81)."),
            QStringLiteral("2026.prt: 5 schede."),
            QStringLiteral("2026.prt: il numero di protocollo 7 è dato a più schede (1, 2)."),
            QStringLiteral("2026.prt: mancano i numeri di protocollo da 10 a 11."),
            QStringLiteral(
                "Atti.pro, scheda 2, campo \"Nome 2° file allegato:\": il file allegato \"manca.pdf\" non si "
                "trova in Documenti_Allegati."),
            QStringLiteral("Documenti_Allegati: il file \"orfano.txt\" non è indicato da nessuna scheda."),
            QStringLiteral("Problemi rilevati: 8."),
        }));
    // The report is produced without touching any file.
    QCOMPARE(folder.snapshot(), before);
}

// Each date sits in its own register card. An empty date is not a fault, while any text that is
// not a real day written as dd/MM/yyyy is.
void TestIntegrity::datesConvertOnlyAsRealDays()
{
    struct Case {
        QString date;
        bool converts;
    };
    const QList<Case> cases = {
        {QStringLiteral("29/02/2024"), true},
        {QStringLiteral("31/12/2026"), true},
        {QString(), true},
        {QStringLiteral("29/02/2025"), false},
        {QStringLiteral("31/04/2026"), false},
        {QStringLiteral("00/01/2026"), false},
        {QStringLiteral("01/13/2026"), false},
        {QStringLiteral("1/02/2026"), false},
        {QStringLiteral("01-02-2026"), false},
        {QStringLiteral("2026/02/01"), false},
        {QStringLiteral("ieri"), false},
        {QStringLiteral("01/02/0000"), false},
    };
    Folder folder;
    // The cards are numbered 1, 2, 3 and so on, so no duplicate or gap is reported. The fault
    // count then equals the number of bad dates alone.
    folder.year.clear();
    QStringList expected;
    for (const Case& c : cases) {
        // The free-text date fields are checked like the calendar ones.
        folder.year.append(
            Folder::registerCard(QString::number(folder.year.size() + 1)).set("txtDataRic", c.date));
        // The expected position is the list size just after the append, which is the new card's
        // 1-based position.
        if (!c.converts)
            expected.append(
                QStringLiteral("%1 txtDataRic Data ricezione: [%2]").arg(folder.year.size()).arg(c.date));
    }
    folder.write();
    const integrity::Report report = integrity::check(folder.path());
    const integrity::ArchiveReport* year = archiveNamed(report, QStringLiteral("2026.prt"));
    QVERIFY(year);
    QCOMPARE(describe(year->badDates), expected.join(QStringLiteral("; ")));
    QCOMPARE(report.faultCount(), expected.size());
}

void TestIntegrity::archiveThatCannotBeReadIsReported()
{
    Folder folder;
    folder.write();
    // A link in place of an archive is never followed, and a folder is no archive.
    QVERIFY(QFile::remove(folder.file(QStringLiteral("Atti.pro"))));
    // Atti.pro becomes a link to the register file. It is reported as unreadable, with no cards,
    // instead of being read through the link.
    QVERIFY(QFile::link(folder.file(QStringLiteral("2026.prt")), folder.file(QStringLiteral("Atti.pro"))));
    // A directory named like a register year does not appear among the archives at all.
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("2025.prt")));

    const integrity::Report report = integrity::check(folder.path());
    const integrity::ArchiveReport* deeds = archiveNamed(report, QStringLiteral("Atti.pro"));
    QVERIFY(deeds);
    QVERIFY(!deeds->error.isEmpty());
    QCOMPARE(deeds->cards, 0);
    QVERIFY(!archiveNamed(report, QStringLiteral("2025.prt")));
    // The unreadable archive counts as one fault.
    QCOMPARE(report.faultCount(), 1);
    QCOMPARE(integrity::lines(report).first(), QStringLiteral("Atti.pro: il file non può essere letto."));
    QCOMPARE(integrity::lines(report).last(), QStringLiteral("Problemi rilevati: 1."));
}

void TestIntegrity::cutKeepsTheTailAndLeavesTheCards()
{
    Folder folder;
    // The tail's bytes follow the pattern i*7, which wraps within a char, so the copy can be
    // compared byte for byte with what was cut.
    QByteArray tail(100, '\0');
    for (int i = 0; i < tail.size(); ++i)
        tail[i] = static_cast<char>(i * 7);
    folder.write(tail);
    const QString path = folder.file(QStringLiteral("Atti.pro"));
    // The archive should end up holding exactly the joined cards, with the tail removed.
    const QByteArray cards = recordformat::join(folder.deeds);

    const integrity::Report report = integrity::check(folder.path());
    const integrity::ArchiveReport* deeds = archiveNamed(report, QStringLiteral("Atti.pro"));
    QVERIFY(deeds);
    const integrity::CutResult result =
        integrity::cutTail(deeds->path, deeds->recordSize, deeds->tailBytes, kWhen);
    QCOMPARE(result.error, QString());
    QCOMPARE(result.outcome, integrity::CutOutcome::Cut);
    QCOMPARE(result.copyPath, path + QStringLiteral(".coda-20261212-230509"));
    QCOMPARE(readAll(path), cards);
    QCOMPARE(readAll(result.copyPath), tail);
    // After the cut, a fresh check finds no fault in Atti.pro.
    QCOMPARE(archiveNamed(integrity::check(folder.path()), QStringLiteral("Atti.pro"))->faultCount(), 0);

    // Done once: a second cut finds no such tail, and the copy stays as it was.
    const integrity::CutResult again = integrity::cutTail(path, deeds->recordSize, 100, kWhen);
    QCOMPARE(again.outcome, integrity::CutOutcome::Changed);
    QCOMPARE(readAll(path), cards);
    QCOMPARE(readAll(result.copyPath), tail);
}

void TestIntegrity::cutRefusesAChangedFile()
{
    Folder folder;
    folder.write(QByteArray(100, 't'));
    const QString path = folder.file(QStringLiteral("Atti.pro"));
    const integrity::Report report = integrity::check(folder.path());
    const integrity::ArchiveReport* deeds = archiveNamed(report, QStringLiteral("Atti.pro"));
    QVERIFY(deeds);

    // More bytes arrived after the check: they are not the tail that was reported.
    {
        QFile f(path);
        // Appending 50 bytes gives a 150-byte remainder, so the 100-byte tail from the report no
        // longer matches the file.
        QVERIFY(f.open(QIODevice::Append));
        f.write(QByteArray(50, 'u'));
    }
    const QByteArray grown = readAll(path);
    const integrity::CutResult result = integrity::cutTail(path, deeds->recordSize, deeds->tailBytes, kWhen);
    QCOMPARE(result.outcome, integrity::CutOutcome::Changed);
    QCOMPARE(readAll(path), grown);
    QVERIFY(!QFileInfo::exists(result.copyPath));

    // A missing archive is not created by a cut.
    const QString missing = folder.file(QStringLiteral("Altri_Documenti.pro.assente"));
    // A path that does not exist gives Changed, and the cut does not create a file there.
    QCOMPARE(integrity::cutTail(missing, 3991, 10, kWhen).outcome, integrity::CutOutcome::Changed);
    QVERIFY(!QFileInfo::exists(missing));
}

void TestIntegrity::cutWaitsForAnotherWriter()
{
    Folder folder;
    folder.write(QByteArray(100, 't'));
    const QString path = folder.file(QStringLiteral("Atti.pro"));
    const int recordSize = recordformat::layout(Archive::Deeds).size;

    // Another writer holds the lock and, before letting go, saves a card over the tail.
    ArchiveFile writer;
    writer.open(path, recordSize);
    // done is written by the cutter thread and read here, hence the atomic.
    std::atomic<bool> done = false;
    integrity::CutResult result;
    std::thread cutter;
    bool waited = false;
    {
        // The lock is released at the end of this block, before the join. Joining inside the block
        // would wait on a thread that is itself waiting for this lock.
        const ArchiveFile::WriteLock lock(writer);
        cutter = std::thread([&] {
            result = integrity::cutTail(path, recordSize, 100, kWhen);
            done = true;
        });
        // If the cutter is still running after 300 ms, it was blocked by the lock.
        QTest::qWait(300);
        waited = !done;
        // The new card is written over the 100 tail bytes, giving three whole cards and no tail.
        // The cut then finds no tail and reports Changed.
        writer.append(Card(Archive::Deeds).set("txtAtto", QStringLiteral("Nuovo")).bytes());
    }
    cutter.join();
    writer.close();
    QVERIFY(waited);
    QCOMPARE(result.outcome, integrity::CutOutcome::Changed);
    QCOMPARE(readAll(path).size(), 3 * recordSize);
    QCOMPARE(recordformat::storedText(readAll(path), Archive::Deeds, 2, "txtAtto"), QStringLiteral("Nuovo"));
}

void TestIntegrity::cutOfAReadOnlyArchiveFails()
{
    Folder folder;
    folder.write(QByteArray(100, 't'));
    const QString path = folder.file(QStringLiteral("Atti.pro"));
    const QByteArray before = readAll(path);
    const ReadOnlyGuard guard(path);
    // Some file systems ignore the read-only flag, and the test is skipped there.
    if (!guard.active()) QSKIP("the file system does not refuse writing here");
    const integrity::CutResult result =
        integrity::cutTail(path, recordformat::layout(Archive::Deeds).size, 100, kWhen);
    // A refused write gives Failed with a message, leaves the archive unchanged and leaves no copy
    // behind.
    QCOMPARE(result.outcome, integrity::CutOutcome::Failed);
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(readAll(path), before);
    QVERIFY(!QFileInfo::exists(result.copyPath));
}

QTEST_GUILESS_MAIN(TestIntegrity)
#include "test_integrity.moc"
