/*
 * Checks how the settings file is read and rewritten: missing, CRLF, LF, unterminated, quoted,
 * Windows-1252, read-only and damaged files. IniFile works on a file path, and Settings works on a
 * folder path ending in "/" under which it uses Sintoria.ini. Each test writes exact bytes with
 * put and compares exact bytes with bytesOf, so a write may change only the line it names. A write
 * that cannot be made throws StorageError from both classes; reading something that is not a file
 * throws from IniFile, while Settings reads it as empty.
 */
#include "support/TestSupport.h"

#include "storage/IniFile.h"
#include "storage/Settings.h"
#include "storage/StorageError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The whole file, or empty when it cannot be opened.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the file with exactly these bytes; without text mode no line ends are converted.
void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

class TestSettings final : public QObject {
    Q_OBJECT
private slots:
    void missingFileReadsEmpty();
    void newFileIsCrlfWithSection();
    void namesMatchWithoutCase();
    void otherLinesKeptByteForByte();
    void lfFileStaysLf();
    void newKeyGoesIntoItsSection();
    void lastLineWithoutEnding();
    void valuesInWindows1252();
    void valueIsQuotedOrPadded();
    void readOnlyFileIsNotReplaced();
    void readOnlyFolderCreatesNothing();
    void settingsReadNeverFails();
    void damagedFileIsReadAndKept();
};

// Reading a missing file gives an empty value and does not create the file.
void TestSettings::missingFileReadsEmpty()
{
    QTemporaryDir dir;
    IniFile ini(dir.filePath("Sintoria.ini"));
    QCOMPARE(ini.value("Protocollo Documenti", "Ufficio"), QString());
    QVERIFY(!QFile::exists(dir.filePath("Sintoria.ini")));
}

// Sections appear in the order first written and keys are appended within their section, all with
// CRLF; an empty value is written as "Operatore=" and reads back empty.
void TestSettings::newFileIsCrlfWithSection()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Sintoria.ini");
    IniFile ini(path);
    ini.setValue("Protocollo Documenti", "Ufficio", "Segreteria");
    ini.setValue("Protocollo Documenti", "Operatore", "");
    ini.setValue("Numerazione Protocollo", "Inizio", "100");
    QCOMPARE(bytesOf(path), QByteArray("[Protocollo Documenti]\r\nUfficio=Segreteria\r\nOperatore=\r\n"
                                       "[Numerazione Protocollo]\r\nInizio=100\r\n"));
    QCOMPARE(ini.value("Protocollo Documenti", "Operatore"), QString());
    QCOMPARE(ini.value("Numerazione Protocollo", "Inizio"), QStringLiteral("100"));
}

// Section and key names match in any case, and a write keeps the spelling the file already had for
// both.
void TestSettings::namesMatchWithoutCase()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("x.ini");
    put(path, "[accesso]\r\nVALORE=ABCD\r\n");
    IniFile ini(path);
    QCOMPARE(ini.value("Accesso", "Valore"), QStringLiteral("ABCD"));
    ini.setValue("ACCESSO", "valore", "1234");
    // The key keeps the spelling it had in the file.
    QCOMPARE(bytesOf(path), QByteArray("[accesso]\r\nVALORE=1234\r\n"));
}

// Only the named line is rewritten, as key=value with no spaces; the comment, the blank line, the
// later section and the same key under [Altro] stay byte for byte, and that value reads back
// trimmed.
void TestSettings::otherLinesKeptByteForByte()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Sintoria.ini");
    const QByteArray before = "; commento\r\n[Altro]\r\nUfficio = non questo \r\n\r\n"
                              "[Protocollo Documenti]\r\n  Ufficio  =  Vecchio  \r\nOperatore=Anna\r\n"
                              "[Coda]\r\nx=1\r\n";
    put(path, before);
    IniFile ini(path);
    ini.setValue("Protocollo Documenti", "Ufficio", "Nuovo");
    QByteArray expected = before;
    expected.replace("  Ufficio  =  Vecchio  ", "Ufficio=Nuovo");
    QCOMPARE(bytesOf(path), expected);
    QCOMPARE(ini.value("Altro", "Ufficio"), QStringLiteral("non questo"));
}

// A file using LF keeps LF both for a key added to its section and for a section appended at the
// end.
void TestSettings::lfFileStaysLf()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Sintoria.ini");
    put(path, "[Numerazione Protocollo]\nInizio=5\n");
    IniFile ini(path);
    QCOMPARE(ini.value("Numerazione Protocollo", "Inizio"), QStringLiteral("5"));
    ini.setValue("Numerazione Protocollo", "Indicazione Anno Solare", "No");
    ini.setValue("Protocollo Documenti", "Ufficio", "A");
    QCOMPARE(bytesOf(path), QByteArray("[Numerazione Protocollo]\nInizio=5\nIndicazione Anno Solare=No\n"
                                       "[Protocollo Documenti]\nUfficio=A\n"));
}

// A new key goes after the last key of its section, before the blank line that precedes the next
// section.
void TestSettings::newKeyGoesIntoItsSection()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Sintoria.ini");
    put(path, "[Protocollo Documenti]\r\nUfficio=A\r\n\r\n[Numerazione Protocollo]\r\nInizio=3\r\n");
    IniFile ini(path);
    ini.setValue("Protocollo Documenti", "Operatore", "B");
    QCOMPARE(bytesOf(path), QByteArray("[Protocollo Documenti]\r\nUfficio=A\r\nOperatore=B\r\n\r\n"
                                       "[Numerazione Protocollo]\r\nInizio=3\r\n"));
}

// The missing final line end is supplied before the new line is added.
void TestSettings::lastLineWithoutEnding()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Sintoria.ini");
    put(path, "[Protocollo Documenti]\r\nUfficio=A");
    IniFile ini(path);
    QCOMPARE(ini.value("Protocollo Documenti", "Ufficio"), QStringLiteral("A"));
    ini.setValue("Protocollo Documenti", "Operatore", "B");
    QCOMPARE(bytesOf(path), QByteArray("[Protocollo Documenti]\r\nUfficio=A\r\nOperatore=B\r\n"));
}

// "Sì" is stored with the single byte 0xEC and decoded back on reading.
void TestSettings::valuesInWindows1252()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Sintoria.ini");
    IniFile ini(path);
    ini.setValue("Numerazione Protocollo", "Indicazione Anno Solare", QStringLiteral("Sì"));
    QVERIFY(bytesOf(path).contains(QByteArray("Indicazione Anno Solare=S\xEC\r\n")));
    QCOMPARE(ini.value("Numerazione Protocollo", "Indicazione Anno Solare"), QStringLiteral("Sì"));
}

// Quotes are removed and the spaces inside them kept; an unquoted value loses surrounding spaces
// and tabs.
void TestSettings::valueIsQuotedOrPadded()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("x.ini");
    put(path, "[S]\r\na=\"  spazi  \"\r\nb=\t valore \t\r\n");
    IniFile ini(path);
    QCOMPARE(ini.value("S", "a"), QStringLiteral("  spazi  "));
    QCOMPARE(ini.value("S", "b"), QStringLiteral("valore"));
}

// Both IniFile and Settings refuse to write, the file keeps its bytes, and no other file is left
// in the folder; Hidden is included so that a hidden temporary file would be counted.
void TestSettings::readOnlyFileIsNotReplaced()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Sintoria.ini");
    const QByteArray before = "[Protocollo Documenti]\r\nUfficio=A\r\n";
    put(path, before);
    {
        ReadOnlyGuard guard(path);
        if (!guard.active()) QSKIP("this machine cannot make a file read-only");
        QVERIFY_THROWS_EXCEPTION(StorageError,
                                 IniFile(path).setValue("Protocollo Documenti", "Ufficio", "B"));
        QVERIFY_THROWS_EXCEPTION(StorageError, Settings(dir.path() + "/").writeSetting("X", "y", "z"));
        QCOMPARE(IniFile(path).value("Protocollo Documenti", "Ufficio"), QStringLiteral("A"));
    }
    QCOMPARE(bytesOf(path), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Sintoria.ini"});
}

// Writing into a read-only folder fails and leaves no file behind.
void TestSettings::readOnlyFolderCreatesNothing()
{
    QTemporaryDir dir;
    {
        ReadOnlyGuard guard(dir.path());
        if (!guard.active()) QSKIP("this machine cannot make a folder read-only");
        QVERIFY_THROWS_EXCEPTION(
            StorageError, Settings(dir.path() + "/").writeSetting("Protocollo Documenti", "Ufficio", "A"));
    }
    QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// With a folder in place of the file, Settings reads empty while IniFile throws.
void TestSettings::settingsReadNeverFails()
{
    QTemporaryDir dir;
    // A folder where the file should be cannot be read as a file.
    QVERIFY(QDir(dir.path()).mkdir("Sintoria.ini"));
    Settings settings(dir.path() + "/");
    QCOMPARE(settings.readSetting("Protocollo Documenti", "Ufficio"), QString());
    QVERIFY_THROWS_EXCEPTION(StorageError, IniFile(dir.filePath("Sintoria.ini")).value("A", "b"));
}

void TestSettings::damagedFileIsReadAndKept()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Sintoria.ini");
    // Binary rubbish, a section without its bracket, a line without '='.
    const QByteArray damaged("\x00\xFF\xFE[Protocollo Documenti\r\nUfficio\r\n\x01=\x02\r\n", 34);
    put(path, damaged);
    Settings settings(dir.path() + "/");
    QCOMPARE(settings.readSetting("Protocollo Documenti", "Ufficio"), QString());
    // Reading leaves the damaged file untouched.
    QCOMPARE(bytesOf(path), damaged);
    settings.writeSetting("Protocollo Documenti", "Ufficio", "A");
    // The rubbish stays as it was; the value goes into a section of its own.
    QVERIFY(bytesOf(path).startsWith(damaged));
    // The value written after the damaged bytes reads back.
    QCOMPARE(settings.readSetting("Protocollo Documenti", "Ufficio"), QStringLiteral("A"));
}

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
