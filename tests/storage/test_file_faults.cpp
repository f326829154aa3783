// Whole-file writes, archives and the settings file under real faults: a full
// file system, a file size limit hit half-way, read-only files, symbolic links
// planted in the folder, and values that would add lines to the settings.
#include "support/SmallFileSystem.h"
#include "support/TestSupport.h"

#include "storage/ArchiveFile.h"
#include "storage/AtomicFile.h"
#include "storage/IniFile.h"
#include "storage/Settings.h"
#include "storage/StorageError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns the marker "<unreadable>" when the file cannot be opened, so a missing file never
// compares equal to an expected old content.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// A failed check here marks the test failed but returns only from this helper; the calling test
// goes on regardless.
void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Names in the folder other than those expected: a temporary file left behind
// would show here.
QStringList strayFiles(const QString& folder, const QStringList& expected)
{
    // Hidden and system entries are listed too, so a leftover temporary whose name starts with a
    // dot is still caught.
    QStringList stray;
    for (const QString& name :
         QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System))
        if (!expected.contains(name)) stray.append(name);
    return stray;
}

// Writes beyond `limit` bytes fail with EFBIG while it lives, as they would on
// a disk that runs full part-way through a file.
class FileSizeLimit final {
public:
    // Only the soft limit is lowered and the hard limit kept, so the destructor can raise it back
    // without extra rights.
    explicit FileSizeLimit(rlim_t limit)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        // With SIGXFSZ ignored, a write past the limit returns an error instead of ending the test
        // process.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = m_old;
        lower.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

// Record size handed to ArchiveFile::open by the archive tests; the link test also sizes its
// outside file as two records of it.
const int kDeeds = 3777;

} // namespace

class TestFileFaults final : public QObject {
    Q_OBJECT
private slots:
    void wholeFileReplacesAndKeepsPermissions();
    void wholeFileOnAFullFileSystem();
    void wholeFileCutShortByASizeLimit();
    void wholeFileRefusesReadOnlyTarget();
    void linksAreNeverFollowed_data();
    void linksAreNeverFollowed();

    void settingsNeverGainLines_data();
    void settingsNeverGainLines();
    void settingsThroughALink();

    void archiveThroughALink();
    void readOnlyArchiveCanBeRead();
    void archiveThatIsNotAFile();
};

void TestFileFaults::wholeFileReplacesAndKeepsPermissions()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Atti.xls"));
    AtomicFile::writeWhole(path, "primo");
    QCOMPARE(bytesOf(path), QByteArray("primo"));
    // The second whole-file write must carry these permissions over to the file that replaces this
    // one.
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);

    AtomicFile::writeWhole(path, QByteArray(100000, 'b'));
    QCOMPARE(bytesOf(path), QByteArray(100000, 'b'));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    // Masking with 07777 keeps the permission, set-id and sticky bits and drops the file type
    // bits.
    QCOMPARE(st.st_mode & 07777, mode_t(0640));

    // Dropped without commit: the target is as it was and nothing is left over.
    {
        AtomicFile f(path);
        f.begin();
        f.write("mezzo");
    }
    QCOMPARE(bytesOf(path), QByteArray(100000, 'b'));
    QCOMPARE(strayFiles(dir.path(), {QStringLiteral("Atti.xls")}), QStringList());
}

void TestFileFaults::wholeFileOnAFullFileSystem()
{
    QTemporaryDir dir;
    SmallFileSystem fs(dir.path());
    // Mounting needs rights the machine may lack; the test is then skipped with the reason the
    // small file system gives.
    if (!fs.mounted()) QSKIP(qPrintable(fs.reason()));
    const QString path = dir.filePath(QStringLiteral("Sintoria.ini"));
    const QByteArray old = "[Protocollo Documenti]\r\nUfficio=Segreteria\r\n";
    put(path, old);
    // From here on the file system has no room left; the filler file .riempitivo is the one extra
    // name the check below allows.
    QVERIFY(fs.fill());

    // Both the plain whole-file write and a settings change through IniFile must fail with
    // StorageError and leave the old bytes.
    QVERIFY_THROWS_EXCEPTION(StorageError, AtomicFile::writeWhole(path, old + "Operatore=Rossi\r\n"));
    QCOMPARE(bytesOf(path), old);
    QVERIFY_THROWS_EXCEPTION(StorageError,
                             IniFile(path).setValue("Protocollo Documenti", "Ufficio", "Archivio"));
    QCOMPARE(bytesOf(path), old);
    QCOMPARE(strayFiles(dir.path(), {QStringLiteral("Sintoria.ini"), QStringLiteral(".riempitivo")}),
             QStringList());

    // With room again the same write goes through.
    fs.release();
    // Nothing from the failed attempts gets in the way: the same change now succeeds and reads
    // back.
    IniFile(path).setValue("Protocollo Documenti", "Ufficio", "Archivio");
    QCOMPARE(IniFile(path).value("Protocollo Documenti", "Ufficio"), QStringLiteral("Archivio"));
}

void TestFileFaults::wholeFileCutShortByASizeLimit()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Protocollo.xls"));
    const QByteArray old(3000, 'o');
    put(path, old);
    {
        // Trace: the ten writes total 10000 bytes; after eight the temporary holds 8000, and the
        // ninth crosses 8192, so the limit is hit part-way through the file.
        const FileSizeLimit limit(8192);
        // The caller looks at no return value: the failure is remembered.
        AtomicFile f(path);
        f.begin();
        for (int i = 0; i < 10; ++i)
            f.write(QByteArray(1000, 'n'));
        // Besides throwing, commit must leave the 3000 old bytes in place and no partial temporary
        // behind, as the checks after the block show.
        QVERIFY_THROWS_EXCEPTION(StorageError, f.commit());
    }
    QCOMPARE(bytesOf(path), old);
    QCOMPARE(strayFiles(dir.path(), {QStringLiteral("Protocollo.xls")}), QStringList());
}

void TestFileFaults::wholeFileRefusesReadOnlyTarget()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("unins000.dll"));
    put(path, "[Accesso]\r\nValore=00\r\n");
    {
        // The write is tried only while the guard is in force; where a file cannot be made
        // read-only the test is skipped.
        ReadOnlyGuard guard(path);
        if (!guard.active()) QSKIP("this machine cannot make a file read-only");
        QVERIFY_THROWS_EXCEPTION(StorageError, AtomicFile::writeWhole(path, "nuovo"));
    }
    QCOMPARE(bytesOf(path), QByteArray("[Accesso]\r\nValore=00\r\n"));
    QCOMPARE(strayFiles(dir.path(), {QStringLiteral("unins000.dll")}), QStringList());
}

void TestFileFaults::linksAreNeverFollowed_data()
{
    // Both rows plant a symbolic link under the target name: one to an existing file in another
    // folder, one to a path that does not exist.
    QTest::addColumn<bool>("dangling");
    QTest::newRow("to a file elsewhere") << false;
    QTest::newRow("to nothing") << true;
}

void TestFileFaults::linksAreNeverFollowed()
{
    QFETCH(bool, dangling);
    QTemporaryDir folder, elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("altrove.txt"));
    if (!dangling) put(outside, "fuori");
    const QString path = folder.filePath(QStringLiteral("Altri_Documenti.xls"));
    QVERIFY(QFile::link(outside, path));

    // The write must be refused in both cases; afterwards the name must still be a link and the
    // outside target untouched or still absent.
    QVERIFY_THROWS_EXCEPTION(StorageError, AtomicFile::writeWhole(path, "dentro"));
    QCOMPARE(QFileInfo(path).isSymLink(), true);
    if (dangling)
        QVERIFY(!QFileInfo::exists(outside));
    else
        QCOMPARE(bytesOf(outside), QByteArray("fuori"));
}

void TestFileFaults::settingsNeverGainLines_data()
{
    // Each row pairs a value typed for the office with what must be stored: every run of CR and LF
    // characters, and a NUL, becomes one space.
    QTest::addColumn<QString>("office");
    QTest::addColumn<QString>("stored");
    QTest::newRow("pasted with its line end")
        << QStringLiteral("Segreteria\r\n") << QStringLiteral("Segreteria ");
    QTest::newRow("lines that look like settings")
        << QStringLiteral("Sede\r\n[Numerazione Protocollo]\nInizio=5000\rIndicazione Anno Solare=No")
        << QStringLiteral("Sede [Numerazione Protocollo] Inizio=5000 Indicazione Anno Solare=No");
    QTest::newRow("NUL inside") << QStringLiteral("Uff") + QChar(0) + QStringLiteral("icio")
                                << QStringLiteral("Uff icio");
    // The five break characters between the two parts collapse into a single blank.
    QTest::newRow("a run of breaks is one blank")
        << QStringLiteral("Via Roma 1\r\n\r\n\nMilano") << QStringLiteral("Via Roma 1 Milano");
}

void TestFileFaults::settingsNeverGainLines()
{
    QFETCH(QString, office);
    QFETCH(QString, stored);
    QTemporaryDir dir;
    // Settings takes the folder with a trailing separator; the file it writes is read back below
    // under its fixed name.
    const Settings settings(dir.path() + QLatin1Char('/'));
    const QString path = dir.filePath(Settings::kFileName);
    settings.writeSetting(Settings::kNumberingSection, Settings::kFirstNumberKey, QStringLiteral("101"));
    settings.writeSetting(Settings::kNumberingSection, Settings::kYearSuffixKey, QStringLiteral("Sì"));
    settings.writeSetting(Settings::kRegisterSection, Settings::kOfficeKey, office);
    settings.writeSetting(Settings::kRegisterSection, Settings::kOperatorKey, QStringLiteral("Rossi"));

    const QByteArray bytes = bytesOf(path);
    QVERIFY(!bytes.contains('\0'));
    // Two section headers and four keys make six lines; a value that broke into extra lines would
    // raise these counts, so six of each show none was added.
    QCOMPARE(bytes.count('\n'), 6); // two section lines and four keys
    QCOMPARE(bytes.count('\r'), 6);
    // The value reads back without the blank a trailing line end turned into, so the first row
    // expects Segreteria; the keys written before and after must also be intact.
    QCOMPARE(settings.readSetting(Settings::kRegisterSection, Settings::kOfficeKey), stored.trimmed());
    QCOMPARE(settings.readSetting(Settings::kNumberingSection, Settings::kFirstNumberKey),
             QStringLiteral("101"));
    QCOMPARE(settings.readSetting(Settings::kNumberingSection, Settings::kYearSuffixKey),
             QStringLiteral("Sì"));
    QCOMPARE(settings.readSetting(Settings::kRegisterSection, Settings::kOperatorKey),
             QStringLiteral("Rossi"));
}

void TestFileFaults::settingsThroughALink()
{
    // Each pass uses fresh folders: first a link to an existing settings file elsewhere, then one
    // pointing to nothing.
    for (bool dangling : {false, true}) {
        QTemporaryDir folder, elsewhere;
        const QString outside = elsewhere.filePath(QStringLiteral("config.ini"));
        const QByteArray outsideBytes = "[Protocollo Documenti]\r\nUfficio=Fuori\r\n";
        if (!dangling) put(outside, outsideBytes);
        QVERIFY(QFile::link(outside, folder.filePath(Settings::kFileName)));

        const Settings settings(folder.path() + QLatin1Char('/'));
        // Read as a file that cannot be read: empty values.
        QCOMPARE(settings.readSetting(Settings::kRegisterSection, Settings::kOfficeKey), QString());
        // Read directly through IniFile, the link is an error rather than an empty file.
        QVERIFY_THROWS_EXCEPTION(StorageError,
                                 IniFile(folder.filePath(Settings::kFileName)).value("Accesso", "Valore"));
        // Writing is refused too, and must neither change the outside file nor create it through a
        // dangling link.
        QVERIFY_THROWS_EXCEPTION(StorageError,
                                 settings.writeSetting(Settings::kRegisterSection, Settings::kOfficeKey,
                                                       QStringLiteral("Dentro")));
        if (dangling)
            QVERIFY2(!QFileInfo::exists(outside), "a file was created through the link");
        else
            QCOMPARE(bytesOf(outside), outsideBytes);
        QVERIFY(QFileInfo(folder.filePath(Settings::kFileName)).isSymLink());
    }
}

void TestFileFaults::archiveThroughALink()
{
    for (bool dangling : {false, true}) {
        QTemporaryDir folder, elsewhere;
        const QString outside = elsewhere.filePath(QStringLiteral("documento.txt"));
        // Two whole records of kDeeds bytes, so the link target has the size of a proper archive.
        const QByteArray outsideBytes(2 * kDeeds, 'z');
        if (!dangling) put(outside, outsideBytes);
        const QString path = folder.filePath(QStringLiteral("Atti.pro"));
        QVERIFY(QFile::link(outside, path));

        ArchiveFile f;
        // The opening itself is refused, and the file object must not be left open.
        QVERIFY_THROWS_EXCEPTION(StorageError, f.open(path, kDeeds));
        QVERIFY(!f.isOpen());
        if (dangling)
            QVERIFY2(!QFileInfo::exists(outside), "a file was created through the link");
        else
            QCOMPARE(bytesOf(outside), outsideBytes);
    }
}

void TestFileFaults::readOnlyArchiveCanBeRead()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("2025.prt"));
    // Three cards of 3403 bytes: each starts with byte 1 and then the digit 1, 2 or 3, so card k
    // can be told apart.
    QByteArray cards(3 * 3403, '\0');
    for (int k = 0; k < 3; ++k) {
        cards[k * 3403] = 1;
        cards[k * 3403 + 1] = char('1' + k);
    }
    put(path, cards);
    ReadOnlyGuard guard(path);
    if (!guard.active()) QSKIP("this machine cannot make a file read-only");

    ArchiveFile f;
    f.open(path, 3403);
    QCOMPARE(f.count(), 3);
    QByteArray record;
    f.readAt(2, record);
    // The literal is split because "\x013" would be read as one hex escape; card 2 starts with
    // byte 1 and then '3'.
    QCOMPARE(record.mid(0, 2), QByteArray("\x01"
                                          "3"));
    // rewind puts the read position back to the first card after readAt, so the loop that follows
    // sees all three.
    f.rewind();
    int seen = 0;
    while (!f.atEnd()) {
        f.readNext(record);
        ++seen;
    }
    QCOMPARE(seen, 3);
    // Only writing needs write access, and it is refused without a trace.
    QVERIFY_THROWS_EXCEPTION(StorageError, f.writeAt(0, QByteArray(3403, 'x')));
    QVERIFY_THROWS_EXCEPTION(StorageError, f.append(QByteArray(3403, 'x')));
    f.close();
    // The refused writes must leave every byte of the three cards as they were.
    QCOMPARE(bytesOf(path), cards);
}

void TestFileFaults::archiveThatIsNotAFile()
{
    QTemporaryDir dir;
    // A folder and a FIFO where an archive should be: refused at once (a
    // FIFO must not hold the program up waiting for a writer).
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Atti.pro")));
    const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("Altri_Documenti.pro")));
    QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
    for (const char* name : {"Atti.pro", "Altri_Documenti.pro"}) {
        ArchiveFile f;
        QVERIFY_THROWS_EXCEPTION(StorageError, f.open(dir.filePath(QString::fromLatin1(name)), kDeeds));
    }
}

QTEST_GUILESS_MAIN(TestFileFaults)
#include "test_file_faults.moc"
