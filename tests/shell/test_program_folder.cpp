// Where the program keeps its files: beside the executable in a folder the
// user may write to, in a per-user folder seeded from the installation
// otherwise.
#include "support/TestSupport.h"

#include "shell/Platform.h"
#include "shell/TfrmGuida.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kPassword = QStringLiteral("unins000.dll");
const QString kSettings = QStringLiteral("Sintoria.ini");
const QString kGuide = QStringLiteral("Guida.pdf");

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An installed program folder: the password file and the guide, and the
// settings file where `settings` is set.
struct Installation {
    explicit Installation(bool settings = true)
    {
        program = root.path() + QStringLiteral("/usr/lib/fascivo/");
        user = root.path() + QStringLiteral("/home/.local/share/Fascivo/");
        QDir().mkpath(program);
        writeFile(program + kPassword, "[Password]\r\nValue=installed\r\n");
        writeFile(program + kGuide, "%PDF-1.4");
        if (settings) writeFile(program + kSettings, "[Ufficio]\r\nNome=Studio\r\n");
        // An installation's files are read-only to the user.
        for (const QString& name : QDir(program).entryList(QDir::Files))
            QFile::setPermissions(program + name, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    QTemporaryDir root;
    QString program;
    QString user;
};

} // namespace

class TestProgramFolder : public QObject {
    Q_OBJECT
private slots:
    void writableFolderIsKept();
    void unwritableFolderUsesTheUserFolder();
    void userFilesAreNeverReplaced();
    void noUserFolderKeepsTheProgramFolder();
};

// A portable folder, wherever it was copied, keeps everything beside the
// program, as it always did; nothing is made in the user's home.
void TestProgramFolder::writableFolderIsKept()
{
    Installation inst;
    for (const QString& name : QDir(inst.program).entryList(QDir::Files))
        QFile::setPermissions(inst.program + name, QFile::ReadOwner | QFile::WriteOwner);
    const FixedProgramFolder folder = runningProgramFolder(inst.program, inst.user);
    QCOMPARE(folder.path(), inst.program);
    QCOMPARE(folder.file(kPassword), inst.program + kPassword);
    QCOMPARE(TfrmGuida::pdfTarget(folder), QLatin1Char('"') + inst.program + kGuide + QLatin1Char('"'));
    QVERIFY(!QFileInfo::exists(inst.user));
    // The probe that found the folder writable leaves nothing behind.
    QCOMPARE(QDir(inst.program, QString(), QDir::Name, QDir::Files | QDir::Hidden).entryList(),
             (QStringList{kGuide, kSettings, kPassword}));
}

// An installation the user may not write to: archives, settings, the password
// and attached files go to the per-user folder, which receives a writable copy
// of the password file and of the shipped settings; the guide is read where it
// was installed.
void TestProgramFolder::unwritableFolderUsesTheUserFolder()
{
    Installation inst;
    ReadOnlyGuard guard(inst.program);
    if (!guard.active()) QSKIP("this machine cannot make a folder read-only");
    const FixedProgramFolder folder = runningProgramFolder(inst.program.chopped(1), inst.user.chopped(1));
    QCOMPARE(folder.path(), inst.user);
    QCOMPARE(folder.installedPath(), inst.program);
    QCOMPARE(QDir(inst.user).entryList(QDir::Files), (QStringList{kSettings, kPassword}));
    QCOMPARE(readFile(folder.file(kPassword)), readFile(inst.program + kPassword));
    QCOMPARE(readFile(folder.file(kSettings)), readFile(inst.program + kSettings));
    QVERIFY2(QFile::permissions(folder.file(kPassword)) & QFile::WriteOwner,
             "the user's password file can be changed");
    QCOMPARE(TfrmGuida::pdfTarget(folder), QLatin1Char('"') + inst.program + kGuide + QLatin1Char('"'));
}

// The user's own files (a changed password, their settings) survive every
// start; a file the installation does not ship is not made up.
void TestProgramFolder::userFilesAreNeverReplaced()
{
    Installation inst(false);
    QDir().mkpath(inst.user);
    writeFile(inst.user + kPassword, "[Password]\r\nValue=changed\r\n");
    ReadOnlyGuard guard(inst.program);
    if (!guard.active()) QSKIP("this machine cannot make a folder read-only");
    for (int start = 0; start < 2; ++start) {
        QCOMPARE(chooseDataFolder(inst.program, inst.user, {kPassword, kSettings}), inst.user);
        QCOMPARE(readFile(inst.user + kPassword), QByteArray("[Password]\r\nValue=changed\r\n"));
        QCOMPARE(QDir(inst.user).entryList(QDir::Files), QStringList{kPassword});
    }
}

// Neither folder can be written (no home, or a read-only one): the program
// stays in its own folder, where it reads what is there as before.
void TestProgramFolder::noUserFolderKeepsTheProgramFolder()
{
    Installation inst;
    const QString home = inst.root.path() + QStringLiteral("/home");
    QDir().mkpath(home);
    ReadOnlyGuard program(inst.program);
    ReadOnlyGuard homeGuard(home);
    if (!program.active() || !homeGuard.active()) QSKIP("this machine cannot make a folder read-only");
    QCOMPARE(chooseDataFolder(inst.program, inst.user, {kPassword}), inst.program);
    QCOMPARE(chooseDataFolder(inst.program, QString(), {kPassword}), inst.program);
    QVERIFY(!QFileInfo::exists(inst.user));
}

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "test_program_folder.moc"
