/*
 * Tests the backup tool against real folders. It checks which names count as data, and that a copy
 * restores every byte while keeping the replaced data aside. It checks that the manifest verifies
 * with sha256sum, that failed writes leave no partial copy, and that cards appended during a copy
 * appear whole or not at all. It also checks that faulty or forged archives are refused without
 * change, and that a restore waits for other running copies and for the launcher's question.
 * Helpers build a throwaway program folder, record folders as maps from relative name to bytes,
 * forge zips with libarchive and start helper processes. Each test makes its own folders, so only
 * the fixed time and the zip name derived from it are shared.
 */
#include "support/RecordFormat.h"
#include "support/SmallFileSystem.h"
#include "support/TestSupport.h"
#include "tools/Backup.h"
#include "tools/BackupActions.h"
#include "tools/Presence.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <archive.h>
#include <archive_entry.h>

#include <memory>
#include <vector>

using recordformat::Archive;
using recordformat::Card;

namespace {

// Every write and restore is given this fixed time, so the copy's name and the aside folder's name
// are known in advance; kZipName is the name a write at this minute must produce.
const QDateTime kWhen(QDate(2026, 12, 12), QTime(10, 30, 15));
const QString kZipName = QStringLiteral("Fascivo-2026-12-12-1030.zip");

using Snapshot = QMap<QString, QByteArray>;

// Every file beneath `folder`, by relative name, with its bytes.
Snapshot snapshot(const QString& folder)
{
    // Keys are names relative to the folder, so two folders holding the same data compare equal.
    Snapshot out;
    // Hidden and system files are included and subfolders are walked. Without QDir::NoSymLinks a
    // link to a file is listed too, and its target's bytes are read, so callers drop links by name
    // where that matters.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        // The key drops the folder's absolute path and its separator. Thus
        // folder/Documenti_Allegati/x becomes Documenti_Allegati/x. A file that cannot be opened
        // gets a marker value, so a comparison still shows it.
        out.insert(path.mid(QDir(folder).absolutePath().size() + 1),
                   f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>"));
    }
    return out;
}

// An unreadable or missing file gives empty bytes, the same as an empty file.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Parent folders are made first, so nested attachment names can be written directly. A failed
// check marks the test failed and returns from this helper only.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Bytes that do not compress, so that a copy is as large as its data.
QByteArray noise(int size, quint32 seed)
{
    // The bytes come from a linear congruential sequence, keeping the top 8 bits of each state.
    // The same seed always gives the same bytes, so each run sees identical data.
    QByteArray out(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) {
        seed = seed * 1664525u + 1013904223u;
        out[i] = char(seed >> 24);
    }
    return out;
}

// A program folder with data of every kind, and files that are not data.
class DataFolder final {
public:
    // Writes the 9 data files listed by dataNames: four record files through recordformat, two
    // settings-style files and three attachments, one of them nested. It then writes three files
    // that must never be copied or restored.
    DataFolder()
    {
        QVERIFY(recordformat::writeFile(file("Atti.pro"), {Card(Archive::Deeds).set("txtAtto", "Locazione"),
                                                           Card(Archive::Deeds).set("txtAtto", "Comodato")}));
        QVERIFY(recordformat::writeFile(file("Altri_Documenti.pro"),
                                        {Card(Archive::Documents).set("txtDocumento", "Verbale")}));
        QVERIFY(recordformat::writeFile(file("2025.prt"), {Card(Archive::Register).set("txtNumero", "1")}));
        QVERIFY(recordformat::writeFile(file("2026.prt"), {Card(Archive::Register).set("txtNumero", "1"),
                                                           Card(Archive::Register).set("txtNumero", "2")}));
        writeBytes(file("Sintoria.ini"), "[Protocollo]\r\nUfficio=Segreteria\r\n");
        writeBytes(file("unins000.dll"), "[Accesso]\r\nValore=0A1B2C\r\n");
        // The two attachments are noise, so the zip cannot shrink them and the tampered-byte case
        // can find their data by offset.
        writeBytes(file("Documenti_Allegati/lettera.pdf"), noise(5000, 1));
        writeBytes(file("Documenti_Allegati/planimetria 1.png"), noise(3000, 2));
        writeBytes(file("Documenti_Allegati/pratica/ricevuta.txt"), "ricevuta");
        // Not data: the program, the guide, a file that only looks like a year.
        writeBytes(file("fascivo"), "program");
        writeBytes(file("Guida.pdf"), "guide");
        // Five digits before .prt: the data-name rows require this to be rejected.
        writeBytes(file("20266.prt"), "no year");
    }

    // The trailing slash matters: restore results are compared against this path with a folder
    // name appended directly.
    QString path() const { return m_dir.path() + QLatin1Char('/'); }
    QString file(const QString& name) const { return path() + name; }
    QString file(const char* name) const { return file(QString::fromUtf8(name)); }

    // The order is the order backup::dataFiles must return: the top-level files by name, then the
    // attachments, including the nested one.
    static QStringList dataNames()
    {
        return {QStringLiteral("2025.prt"),
                QStringLiteral("2026.prt"),
                QStringLiteral("Altri_Documenti.pro"),
                QStringLiteral("Atti.pro"),
                QStringLiteral("Sintoria.ini"),
                QStringLiteral("unins000.dll"),
                QStringLiteral("Documenti_Allegati/lettera.pdf"),
                QStringLiteral("Documenti_Allegati/planimetria 1.png"),
                QStringLiteral("Documenti_Allegati/pratica/ricevuta.txt")};
    }

private:
    // Removed with all its contents when the DataFolder is destroyed.
    QTemporaryDir m_dir;
};

// The data of a program folder alone, as a restore must leave it.
Snapshot dataOf(const QString& folder)
{
    // Keeps only the entries that backup::isDataName accepts, which is what a copy holds and a
    // restore replaces.
    Snapshot all = snapshot(folder);
    Snapshot out;
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        if (backup::isDataName(it.key())) out.insert(it.key(), it.value());
    }
    return out;
}

struct ZipEntry {
    // type is a libarchive file type and defaults to a regular file; linkTarget is used only for
    // AE_IFLNK entries.
    ZipEntry(QString name, QByteArray data, unsigned type = AE_IFREG, QString linkTarget = QString())
        : name(std::move(name)), data(std::move(data)), type(type), linkTarget(std::move(linkTarget))
    {
    }
    QString name;
    QByteArray data;
    unsigned type;
    QString linkTarget;
};

// Writes a zip archive of the entries with libarchive, as a foreign or forged
// archive would be.
void writeZip(const QString& path, const QList<ZipEntry>& entries)
{
    // Each entry is written with permission 0644. Only regular files carry data and a size; other
    // types are written with size 0.
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    QCOMPARE(archive_write_open_filename(a, QFile::encodeName(path).constData()), ARCHIVE_OK);
    for (const ZipEntry& e : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.name.toUtf8().constData());
        archive_entry_set_filetype(entry, e.type);
        archive_entry_set_perm(entry, 0644);
        if (e.type == AE_IFLNK) archive_entry_set_symlink(entry, e.linkTarget.toUtf8().constData());
        archive_entry_set_size(entry, e.type == AE_IFREG ? e.data.size() : 0);
        QCOMPARE(archive_write_header(a, entry), ARCHIVE_OK);
        if (e.type == AE_IFREG) archive_write_data(a, e.data.constData(), size_t(e.data.size()));
        archive_entry_free(entry);
    }
    QCOMPARE(archive_write_close(a), ARCHIVE_OK);
    archive_write_free(a);
}

QByteArray sha(const QByteArray& data)
{
    // Hex digest, the form sha256sum prints.
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

// One line per entry, in the given order: hex digest, two spaces, the name in UTF-8, newline. This
// is the line form that sha256sum -c reads.
QByteArray manifestOf(const QList<ZipEntry>& entries)
{
    QByteArray out;
    for (const ZipEntry& e : entries)
        out += sha(e.data) + "  " + e.name.toUtf8() + '\n';
    return out;
}

// A process that holds the folder as a running copy of the program does.
class OtherCopy final {
public:
    // Starts the helper with the folder and waits up to 20 seconds for its first output. ready()
    // is true only if that output begins with "ready".
    explicit OtherCopy(const QString& folder)
    {
        m_process.start(QStringLiteral(PRESENCE_HOLDER_PATH), {folder});
        m_ready = m_process.waitForReadyRead(20000) && m_process.readAll().startsWith("ready");
    }
    ~OtherCopy()
    {
        // Closes the helper's standard input, then waits up to 20 seconds for it to end, so the
        // folder is released when this object goes out of scope.
        m_process.closeWriteChannel();
        m_process.waitForFinished(20000);
    }
    bool ready() const { return m_ready; }

private:
    QProcess m_process;
    bool m_ready = false;
};

} // namespace

// Each private slot is one test. A slot ending in _data supplies the rows for the slot of the same
// name.
class TestBackup final : public QObject {
    Q_OBJECT
private slots:
    void dataSetNames_data();
    void dataSetNames();
    void roundTripRestoresEveryByte();
    void manifestReadsWithoutTheProgram();
    void existingCopyIsNeverReplaced();
    void fullDiskLeavesNoCopy();
    void readOnlyDestinationLeavesNoCopy();
    void appendsDuringTheCopyAreWholeOrAbsent();
    void faultyArchivesAreRefused_data();
    void faultyArchivesAreRefused();
    void restoreWaitsForNoOtherCopy();
    void restoreMessagesAndQuestion();
};

void TestBackup::dataSetNames_data()
{
    // Names are relative to the program folder. The false rows cover non-data files and every path
    // form that could reach outside the data set: absolute, parent, dot, empty component, another
    // folder and a backslash.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("data");
    QTest::newRow("deeds") << "Atti.pro" << true;
    QTest::newRow("documents") << "Altri_Documenti.pro" << true;
    QTest::newRow("year") << "2026.prt" << true;
    QTest::newRow("settings") << "Sintoria.ini" << true;
    QTest::newRow("password") << "unins000.dll" << true;
    QTest::newRow("attachment") << "Documenti_Allegati/atto.pdf" << true;
    QTest::newRow("nested attachment") << "Documenti_Allegati/a/b/c.txt" << true;
    QTest::newRow("five-digit year") << "20266.prt" << false;
    QTest::newRow("program") << "fascivo" << false;
    QTest::newRow("lock file") << "Fascivo.lck" << false;
    QTest::newRow("attachments folder alone") << "Documenti_Allegati" << false;
    QTest::newRow("absolute") << "/Atti.pro" << false;
    QTest::newRow("parent") << "Documenti_Allegati/../Atti.pro" << false;
    QTest::newRow("parent at the end") << "Documenti_Allegati/.." << false;
    QTest::newRow("dot") << "Documenti_Allegati/./a" << false;
    QTest::newRow("empty part") << "Documenti_Allegati//a" << false;
    QTest::newRow("other folder") << "Altro/Atti.pro" << false;
    QTest::newRow("backslash") << "Documenti_Allegati/..\\x" << false;
}

void TestBackup::dataSetNames()
{
    QFETCH(QString, name);
    QFETCH(bool, data);
    QCOMPARE(backup::isDataName(name), data);
}

void TestBackup::roundTripRestoresEveryByte()
{
    DataFolder folder;
    // A link in the attachments folder is not copied, nor followed.
    QVERIFY(QFile::link(folder.file("Atti.pro"), folder.file("Documenti_Allegati/collegamento.pro")));
    QCOMPARE(backup::dataFiles(folder.path()), DataFolder::dataNames());
    Snapshot before = dataOf(folder.path());
    // snapshot reads the link's target bytes, so the link is dropped from the expected data.
    before.remove(QStringLiteral("Documenti_Allegati/collegamento.pro"));

    QTemporaryDir destination;
    const backup::Result copy = backup::write(folder.path(), destination.path(), kWhen);
    QCOMPARE(int(copy.status), int(backup::Status::Done));
    QCOMPARE(copy.path, destination.filePath(kZipName));
    // 9 files: the link and the three non-data files are not counted.
    QCOMPARE(copy.files, 9);
    // Nothing but the copy is left in the destination.
    QCOMPARE(QDir(destination.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{kZipName});
    QVERIFY(backup::message(copy).contains(QStringLiteral("9 file")));

    // Damage the live data: a card overwritten, an attachment gone, a year
    // added since, the settings changed.
    {
        QFile f(folder.file("Atti.pro"));
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Overwrites 4 bytes starting at offset 5 of the deeds file, leaving its size unchanged.
        f.seek(5);
        f.write("XXXX");
    }
    QVERIFY(QFile::remove(folder.file("Documenti_Allegati/lettera.pdf")));
    // A register year not in the copy: after the restore it must be gone from the folder and
    // present in the aside folder.
    writeBytes(folder.file("2027.prt"), Card(Archive::Register).set("txtNumero", "9").bytes());
    writeBytes(folder.file("Sintoria.ini"), "[Protocollo]\r\nUfficio=Altro\r\n");
    Snapshot damaged = dataOf(folder.path());
    QVERIFY(damaged != before);
    damaged.remove(QStringLiteral("Documenti_Allegati/collegamento.pro"));

    const backup::RestoreResult restored = backup::restore(folder.path(), copy.path, kWhen);
    QCOMPARE(int(restored.status), int(backup::RestoreStatus::Restored));
    QCOMPARE(restored.files, 9);
    // The folder's data equals the data at copy time, so added files are removed, missing ones
    // restored and changed ones reverted.
    QCOMPARE(dataOf(folder.path()), before);
    // The data it replaced is kept whole, so that the restore can be undone.
    QCOMPARE(restored.asideFolder, folder.path() + QStringLiteral("Prima-del-ripristino-2026-12-12-103015/"));
    Snapshot aside = snapshot(restored.asideFolder);
    // The link went aside with its folder, as a link.
    QVERIFY(
        QFileInfo(restored.asideFolder + QStringLiteral("Documenti_Allegati/collegamento.pro")).isSymLink());
    aside.remove(QStringLiteral("Documenti_Allegati/collegamento.pro"));
    // The aside copy matches the damaged data exactly: the changed deeds, the changed settings and
    // the added year, without the removed attachment.
    QCOMPARE(aside, damaged);
    // What is not data stays as it was, and no staging folder is left.
    QCOMPARE(bytesOf(folder.file("fascivo")), QByteArray("program"));
    QCOMPARE(bytesOf(folder.file("20266.prt")), QByteArray("no year"));
    // Any leftover entry matching .ripristino* would be a staging folder the restore failed to
    // remove.
    const QStringList hidden =
        QDir(folder.path()).entryList({QStringLiteral(".ripristino*")}, QDir::AllEntries | QDir::Hidden);
    QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join(u' ')));
}

// The manifest is what sha256sum writes: checked here against the files
// themselves with unzip and sha256sum, not with the program's own reader.
void TestBackup::manifestReadsWithoutTheProgram()
{
    // Only unzip is checked for; sha256sum is started without a check.
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()) QSKIP("unzip is not installed");
    DataFolder folder;
    QTemporaryDir destination;
    const backup::Result copy = backup::write(folder.path(), destination.path(), kWhen);
    QCOMPARE(int(copy.status), int(backup::Status::Done));
    QTemporaryDir out;
    QProcess unzip;
    // -q keeps unzip quiet; -d unpacks into the empty temporary folder.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-q"), copy.path, QStringLiteral("-d"), out.path()});
    QVERIFY(unzip.waitForFinished(60000));
    QCOMPARE(unzip.exitCode(), 0);
    QProcess check;
    check.setWorkingDirectory(out.path());
    // The check runs in the unpacked folder, so the manifest's relative names resolve. --strict
    // fails on any badly formed line.
    check.start(QStringLiteral("sha256sum"),
                {QStringLiteral("--strict"), QStringLiteral("-c"), backup::kManifestName});
    QVERIFY(check.waitForFinished(60000));
    QVERIFY2(check.exitCode() == 0, check.readAllStandardError().constData());
    // One OK line per data file: the manifest lists the 9 data files and nothing else.
    QCOMPARE(QString::fromUtf8(check.readAllStandardOutput()).count(QStringLiteral(": OK")), 9);
    Snapshot unpacked = snapshot(out.path());
    // Apart from the manifest, the zip holds exactly the folder's data, byte for byte.
    unpacked.remove(backup::kManifestName);
    QCOMPARE(unpacked, dataOf(folder.path()));
}

void TestBackup::existingCopyIsNeverReplaced()
{
    DataFolder folder;
    QTemporaryDir destination;
    // A file already has the name the write would choose at kWhen.
    writeBytes(destination.filePath(kZipName), "an earlier copy");
    const backup::Result copy = backup::write(folder.path(), destination.path(), kWhen);
    QCOMPARE(int(copy.status), int(backup::Status::Exists));
    QCOMPARE(bytesOf(destination.filePath(kZipName)), QByteArray("an earlier copy"));
    // Still a single file: the refused write left no temporary file beside it.
    QCOMPARE(QDir(destination.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    QVERIFY(backup::message(copy).contains(QStringLiteral("esiste già il file \"%1\"").arg(kZipName)));
}

void TestBackup::fullDiskLeavesNoCopy()
{
    DataFolder folder;
    // Far more than the destination can hold.
    writeBytes(folder.file("Documenti_Allegati/scansione.tif"), noise(400 * 1024, 3));
    QTemporaryDir destination;
    // A small file system is mounted over the destination; where mounting is impossible the test
    // is skipped with the reason given.
    SmallFileSystem small(destination.path(), 128);
    if (!small.mounted()) QSKIP(qPrintable(small.reason()));
    const backup::Result copy = backup::write(folder.path(), destination.path(), kWhen);
    QCOMPARE(int(copy.status), int(backup::Status::NoSpace));
    QVERIFY(
        QDir(destination.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    QCOMPARE(backup::message(copy),
             QStringLiteral("Spazio esaurito nella cartella scelta: la copia di sicurezza non è stata fatta. "
                            "Liberare spazio o scegliere un'altra cartella."));

    // A copy that fits is written whole once there is room.
    QVERIFY(QFile::remove(folder.file("Documenti_Allegati/scansione.tif")));
    const backup::Result fits = backup::write(folder.path(), destination.path(), kWhen);
    QCOMPARE(int(fits.status), int(backup::Status::Done));
    // The second write succeeds in the same small destination: the failed attempt left no space
    // taken, and the copy reads back with 9 checksums.
    QCOMPARE(backup::read(fits.path).checksums.size(), 9);
}

void TestBackup::readOnlyDestinationLeavesNoCopy()
{
    DataFolder folder;
    QTemporaryDir destination;
    // If the guard cannot make the folder read-only here, the test is skipped rather than failed.
    const ReadOnlyGuard guard(destination.path());
    if (!guard.active()) QSKIP("the destination cannot be made read-only here");
    const backup::Result copy = backup::write(folder.path(), destination.path(), kWhen);
    QCOMPARE(int(copy.status), int(backup::Status::Unwritable));
    QVERIFY(
        QDir(destination.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    QVERIFY(backup::message(copy).startsWith(QStringLiteral(
        "Non è possibile scrivere nella cartella scelta: la copia di sicurezza non è stata fatta.")));
}

// Other processes append cards while copies are taken, each card landing in
// two halves with a pause between (under the archive's lock, as every writer
// takes it): in each copy the register holds whole cards only, and for each
// writer the first ones it wrote, none skipped.
void TestBackup::appendsDuringTheCopyAreWholeOrAbsent()
{
    DataFolder folder;
    const QString year = folder.file("2026.prt");
    // Removed so that the register holds only the writers' cards. Each card's number reads as
    // writer index, dash, sequence, as the loop below checks.
    QVERIFY(QFile::remove(year));
    constexpr int kWriters = 2;
    constexpr int kCards = 400;
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int w = 0; w < kWriters; ++w) {
        auto p = std::make_unique<QProcess>();
        // Each writer gets the register path, its index, the card count and the remaining two
        // arguments.
        p->start(QStringLiteral(APPENDER_PATH), {year, QString::number(w), QString::number(kCards),
                                                 QStringLiteral("halves"), QStringLiteral("300")});
        QVERIFY(p->waitForStarted());
        writers.push_back(std::move(p));
    }
    // A whole card is exactly this many bytes, so a partly written card shows as a size that is
    // not a multiple of it.
    const int recordSize = recordformat::layout(Archive::Register).size;
    int copies = 0;
    qint64 largest = 0;
    auto running = [&writers] {
        for (auto& p : writers) {
            if (p->state() != QProcess::NotRunning) return true;
        }
        return false;
    };
    // Copies are taken while any writer still runs, and at least once even if both finish first.
    while (running() || copies == 0) {
        QTemporaryDir destination;
        // Each copy is stamped a minute after the previous one.
        const QDateTime when = kWhen.addSecs(60 * copies);
        const backup::Result copy = backup::write(folder.path(), destination.path(), when);
        QCOMPARE(int(copy.status), int(backup::Status::Done));
        QTemporaryDir out;
        // Passing a folder makes read unpack into it. Fault::None means every file matched the
        // manifest.
        const backup::Contents contents = backup::read(copy.path, out.path() + QLatin1Char('/'));
        QCOMPARE(int(contents.fault), int(backup::Fault::None));
        const QByteArray bytes = bytesOf(out.filePath(QStringLiteral("2026.prt")));
        QCOMPARE(bytes.size() % recordSize, 0);
        QList<int> next(kWriters, 0);
        // For each writer, sequence numbers must run 0, 1, 2, … with no gap or repeat. For
        // example, 0-0, 1-0, 0-1 passes, but 0-0, 0-2 fails because next[0] is 1 when 2 is read.
        for (int k = 0; k < bytes.size() / recordSize; ++k) {
            const Card card(Archive::Register, bytes.mid(k * recordSize, recordSize));
            const QString number = card.text("txtNumero");
            const QStringList parts = number.split(u'-');
            QVERIFY2(parts.size() == 2,
                     qPrintable(QStringLiteral("card %1 reads \"%2\"").arg(k).arg(number)));
            const int w = parts[0].toInt();
            QVERIFY(w >= 0 && w < kWriters);
            QCOMPARE(parts[1].toInt(), next[w]);
            ++next[w];
        }
        largest = std::max<qint64>(largest, bytes.size());
        ++copies;
        // Lets the QProcess objects notice that their writers have exited, so running() can become
        // false.
        QCoreApplication::processEvents();
    }
    for (auto& p : writers) {
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
    }
    // A second pass means running() was still true after the first copy, so at least that copy was
    // taken while cards were being appended.
    QVERIFY(copies > 1);
    QVERIFY(largest > 0);
}

void TestBackup::faultyArchivesAreRefused_data()
{
    // detail is the file name the fault must report; an empty detail is not compared.
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("detail");
    QTest::newRow("truncated") << int(backup::Fault::Unreadable) << QString();
    QTest::newRow("tampered byte") << int(backup::Fault::Unreadable) << QString();
    QTest::newRow("not a zip") << int(backup::Fault::Unreadable) << QString();
    QTest::newRow("no manifest") << int(backup::Fault::NoManifest) << QString();
    QTest::newRow("wrong checksum") << int(backup::Fault::Mismatch) << "Atti.pro";
    QTest::newRow("file not in the manifest") << int(backup::Fault::Mismatch) << "2026.prt";
    QTest::newRow("manifest names a missing file") << int(backup::Fault::Mismatch) << "2027.prt";
    QTest::newRow("parent path") << int(backup::Fault::ForeignName) << "Documenti_Allegati/../../fuori";
    QTest::newRow("absolute path") << int(backup::Fault::ForeignName) << "/tmp/fuori";
    QTest::newRow("foreign file") << int(backup::Fault::ForeignName) << "fascivo";
    QTest::newRow("link") << int(backup::Fault::NotAFile) << "Documenti_Allegati/passwd";
    QTest::newRow("bad manifest") << int(backup::Fault::BadManifest) << backup::kManifestName;
}

void TestBackup::faultyArchivesAreRefused()
{
    QFETCH(int, fault);
    QFETCH(QString, detail);
    DataFolder folder;
    // The real deeds bytes, so the manifest's digest for them is correct unless a case changes
    // them.
    const QByteArray deeds = bytesOf(folder.file("Atti.pro"));
    QTemporaryDir destination;
    const QString zip = destination.filePath(kZipName);
    const QString tag = QString::fromUtf8(QTest::currentDataTag());
    const ZipEntry atti{QStringLiteral("Atti.pro"), deeds};
    // One register card's worth of filler bytes, so the size fits a whole card.
    const ZipEntry year{QStringLiteral("2026.prt"),
                        QByteArray(recordformat::layout(Archive::Register).size, 'y')};
    const ZipEntry manifest{backup::kManifestName, manifestOf({atti, year})};

    // These two cases start from a real copy and then damage its bytes.
    if (tag == "truncated" || tag == "tampered byte") {
        const backup::Result copy = backup::write(folder.path(), destination.path(), kWhen);
        QCOMPARE(int(copy.status), int(backup::Status::Done));
        QByteArray bytes = bytesOf(zip);
        if (tag == "truncated") {
            // Cuts the last third, which removes the zip's central directory at the end of the
            // file.
            bytes.chop(bytes.size() / 3);
        } else {
            // Inside the first stored file's data: its CRC no longer matches.
            const qsizetype at = bytes.indexOf("lettera.pdf") + 200;
            // XOR with a nonzero value always changes the byte.
            bytes[at] = char(bytes[at] ^ 0x5A);
        }
        writeBytes(zip, bytes);
    } else if (tag == "not a zip") {
        // Begins like a zip's local header but holds nothing readable after it.
        writeBytes(zip, "PK\x03\x04 this is not an archive");
    } else if (tag == "no manifest") {
        writeZip(zip, {atti, year});
    } else if (tag == "wrong checksum") {
        // One byte appended to the deeds, while the manifest keeps the original digest.
        writeZip(zip, {{atti.name, deeds + "x"}, year, manifest});
    } else if (tag == "file not in the manifest") {
        // The manifest lists only the deeds, so the year file is unlisted.
        writeZip(zip, {atti, year, {backup::kManifestName, manifestOf({atti})}});
    } else if (tag == "manifest names a missing file") {
        writeZip(zip, {atti,
                       year,
                       {backup::kManifestName, manifestOf({atti, year, {QStringLiteral("2027.prt"), "x"}})}});
    } else if (tag == "link") {
        // A symbolic link entry named by detail and pointing outside the folder, listed in no
        // manifest line.
        writeZip(zip, {atti, {detail, {}, AE_IFLNK, QStringLiteral("/etc/passwd")}, manifest});
    } else if (tag == "bad manifest") {
        // The manifest is present, but its line is not in digest-and-name form.
        writeZip(zip, {atti, year, {backup::kManifestName, "not a checksum line\n"}});
    } else {
        // Covers the parent path, absolute path and foreign file rows: a regular entry named
        // detail with a correct manifest line, so only its name is at fault.
        const ZipEntry foreign{detail, "payload"};
        writeZip(zip, {atti, foreign, {backup::kManifestName, manifestOf({atti, foreign})}});
    }

    // The restore's lock file is the one thing it may leave behind.
    QVERIFY(!presence::othersPresent(folder.path()));
    // Taken after the check for other copies, so the only possible change would come from read or
    // restore.
    const Snapshot before = snapshot(folder.path());
    // read alone must report the same fault that restore later refuses with.
    const backup::Contents contents = backup::read(zip);
    QCOMPARE(int(contents.fault), fault);
    if (!detail.isEmpty()) QCOMPARE(contents.detail, detail);

    const backup::RestoreResult result = backup::restore(folder.path(), zip, kWhen);
    QCOMPARE(int(result.status), int(backup::RestoreStatus::Refused));
    QCOMPARE(int(result.fault), fault);
    // Byte for byte unchanged: nothing was moved aside, restored or partly written.
    QCOMPARE(snapshot(folder.path()), before);
    // Only the attachments folder exists, so no aside or staging folder was made.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Documenti_Allegati")});
    // The parent path and absolute path entries were not written outside the folder.
    QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/fuori")));
    QVERIFY(
        backup::refusal(backup::Fault(fault), detail)
            .startsWith(QStringLiteral("Il file scelto non è una copia di sicurezza integra di Fascivo: ")));
}

// Another running copy holds the folder: the restore is refused and changes
// nothing. The process's own presence does not stand in its way.
void TestBackup::restoreWaitsForNoOtherCopy()
{
    DataFolder folder;
    QTemporaryDir destination;
    const backup::Result copy = backup::write(folder.path(), destination.path(), kWhen);
    QCOMPARE(int(copy.status), int(backup::Status::Done));
    // Differs from the copy, so a successful restore is visible in this file.
    writeBytes(folder.file("Sintoria.ini"), "changed");
    {
        OtherCopy other(folder.path());
        QVERIFY(other.ready());
        const Snapshot before = snapshot(folder.path());
        // Checked before the restore, so a refusal is known to come from the helper's hold.
        QVERIFY(presence::othersPresent(folder.path()));
        const backup::RestoreResult result = backup::restore(folder.path(), copy.path, kWhen);
        QCOMPARE(int(result.status), int(backup::RestoreStatus::InUse));
        QCOMPARE(snapshot(folder.path()), before);
    }
    QVERIFY(presence::enter(folder.path()));
    // This process's own presence does not count as another copy.
    QVERIFY(!presence::othersPresent(folder.path()));
    const backup::RestoreResult result = backup::restore(folder.path(), copy.path, kWhen);
    QCOMPARE(int(result.status), int(backup::RestoreStatus::Restored));
    // The copy's settings are back, so the restore ran while this process held the folder.
    QCOMPARE(bytesOf(folder.file("Sintoria.ini")), QByteArray("[Protocollo]\r\nUfficio=Segreteria\r\n"));
    // This process holds the folder shared again: another copy starts.
    OtherCopy later(folder.path());
    QVERIFY(later.ready());
}

// The launcher's restore: the archive is chosen, checked, and restored only
// after the question; every refusal is told and changes nothing.
void TestBackup::restoreMessagesAndQuestion()
{
    // env.files.next queues the answers to the file and folder choices, and env.messages.answers
    // queues the answers to questions.
    TestEnvironment env;
    writeBytes(env.file(QStringLiteral("Sintoria.ini")), "first");
    QTemporaryDir destination;
    env.files.next = {destination.path()};
    backup::backUp(env.ctx, nullptr);
    // Exactly one choice was asked for: the destination folder, with its title.
    QCOMPARE(env.files.titles, QStringList{backup::kFolderTitle});
    QVERIFY(env.messages.last().startsWith(QStringLiteral("Copia di sicurezza completata e verificata: ")));
    const QString zip = destination.filePath(kZipName);
    QVERIFY(QFileInfo::exists(zip));

    writeBytes(env.file(QStringLiteral("Sintoria.ini")), "second");
    // Answered No: nothing changes.
    env.files.next = {zip};
    env.messages.answers = {false};
    // Answering No makes restoreFrom return false after the question was asked.
    QVERIFY(!backup::restoreFrom(env.ctx, nullptr));
    QVERIFY(
        env.messages.texts(ShownMessage::Question)
            .last()
            .startsWith(
                QStringLiteral("Ripristinare gli archivi dalla copia di sicurezza \"%1\"").arg(kZipName)));
    QCOMPARE(bytesOf(env.file(QStringLiteral("Sintoria.ini"))), QByteArray("second"));

    // A damaged archive is refused before any question.
    const QString damaged = destination.filePath(QStringLiteral("rotta.zip"));
    QByteArray bytes = bytesOf(zip);
    // Losing the last 40 bytes damages the end of the zip.
    bytes.chop(40);
    writeBytes(damaged, bytes);
    const int questions = int(env.messages.texts(ShownMessage::Question).size());
    env.files.next = {damaged};
    QVERIFY(!backup::restoreFrom(env.ctx, nullptr));
    // No new question: the damaged archive is refused before the user is asked.
    QCOMPARE(env.messages.texts(ShownMessage::Question).size(), questions);
    QCOMPARE(env.messages.last(),
             QStringLiteral("Il file scelto non è una copia di sicurezza integra di Fascivo: il file è "
                            "danneggiato o incompleto. Gli archivi non sono stati modificati."));

    // Answered Yes: restored, and said so.
    env.files.next = {zip};
    env.messages.answers = {true};
    QVERIFY(backup::restoreFrom(env.ctx, nullptr));
    QCOMPARE(bytesOf(env.file(QStringLiteral("Sintoria.ini"))), QByteArray("first"));
    // One file: the settings file is the only data this environment holds.
    QVERIFY(env.messages.last().startsWith(QStringLiteral("Ripristino completato: 1 file ripristinati.")));
    // The replaced settings were kept in the aside folder named from the fixed time.
    QCOMPARE(bytesOf(env.file(QStringLiteral("Prima-del-ripristino-2026-12-12-103015/Sintoria.ini"))),
             QByteArray("second"));
}

// Runs the tests under a QCoreApplication. The moc include is needed because the Q_OBJECT class is
// declared in this file.
QTEST_GUILESS_MAIN(TestBackup)
#include "test_backup.moc"
