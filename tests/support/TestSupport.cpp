/*
 * Implements the test doubles for the program's platform services and the environment that wires
 * them into one AppContext. Each double records what the program asked of it, such as message
 * texts, dialog titles, printed names or dialog class names. It answers from queues that the test
 * fills beforehand, and falls back to a fixed answer when a queue is empty. TestEnvironment owns
 * the program folder and TMisc objects that the context points at. ReadOnlyGuard and the typing
 * helpers let tests provoke write failures and type characters that have no key.
 */
#include "TestSupport.h"

#include "shell/PasswordScrambler.h"
#include "storage/IniFile.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QTest>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

void TestMessages::notice(QWidget*, const QString& text, NoticeKind kind)
{
    shown.append({ShownMessage::Notice, kind, text});
}

bool TestMessages::question(QWidget*, const QString& text)
{
    shown.append({ShownMessage::Question, NoticeKind::Information, text});
    // An empty queue means Yes, so a test that does not care about a question still goes on.
    if (answers.empty()) return true;
    const bool yes = answers.front();
    answers.pop_front();
    return yes;
}

Answer TestMessages::questionWithCancel(QWidget*, const QString& text)
{
    shown.append({ShownMessage::ThreeWay, NoticeKind::Information, text});
    // An empty queue means No.
    if (threeWayAnswers.empty()) return Answer::No;
    const Answer answer = threeWayAnswers.front();
    threeWayAnswers.pop_front();
    return answer;
}

QStringList TestMessages::texts(ShownMessage::Form form) const
{
    QStringList out;
    for (const ShownMessage& m : shown) {
        if (m.form == form) out.append(m.text);
    }
    return out;
}

void TestMessages::plain(QWidget*, const QString& text)
{
    shown.append({ShownMessage::Plain, NoticeKind::Information, text});
}

QStringList TestMessages::texts() const
{
    QStringList out;
    for (const ShownMessage& m : shown)
        out.append(m.text);
    return out;
}

std::optional<QString> TestFileDialog::openFile(QWidget*, const QString& title, const QString&,
                                                const QString& startFolder)
{
    titles.append(title);
    startFolders.append(startFolder);
    if (next.empty()) return std::nullopt;
    const QString answer = next.front();
    next.pop_front();
    // Only a null QString stands for a cancelled dialog; an empty but non-null one is returned as
    // the chosen path.
    if (answer.isNull()) return std::nullopt;
    return answer;
}

std::optional<QString> TestFileDialog::chooseFolder(QWidget* parent, const QString& title)
{
    // Shares the queue and the titles list with openFile, with no filter or start folder.
    return openFile(parent, title, QString(), QString());
}

bool TestPrinter::print(QWidget*, const QString& documentName,
                        const std::function<void(QPagedPaintDevice&)>& paint)
{
    // With accept false nothing is recorded, as when the print dialog is cancelled.
    if (!accept) return false;
    printed.append(documentName);
    if (!pdfPath.isEmpty()) {
        QPdfWriter writer(pdfPath);
        paint(writer);
    }
    return true;
}

int ScriptedDialogs::run(QDialog& dialog)
{
    const QString name = QString::fromLatin1(dialog.metaObject()->className());
    opened.append(name);
    // Rejected is set first, so a dialog with no handler, or whose handler presses nothing, counts
    // as cancelled.
    dialog.setResult(QDialog::Rejected);
    if (auto it = handlers.constFind(name); it != handlers.constEnd()) (*it)(dialog);
    return dialog.result();
}

TestEnvironment::TestEnvironment()
{
    m_folder = std::make_unique<FixedProgramFolder>(m_dir.path());
    m_misc = std::make_unique<TMisc>(opener);
    ctx.folder = m_folder.get();
    ctx.clock = &clock;
    ctx.messages = &messages;
    ctx.files = &files;
    ctx.printer = &printer;
    ctx.dialogs = &dialogs;
    ctx.misc = m_misc.get();
    // The callback only counts calls, so a test can check that the program asked to end without it
    // ending.
    ctx.endProgram = [this] { ++endProgramCalls; };
}

TestEnvironment::~TestEnvironment() = default;

QString TestEnvironment::folder() const
{
    return m_folder->path();
}

QByteArray TestEnvironment::read(const QString& name) const
{
    QFile f(file(name));
    // A missing or unreadable file reads the same as an empty one.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void TestEnvironment::write(const QString& name, const QByteArray& bytes) const
{
    QFile f(file(name));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

void TestEnvironment::installPasswordFile() const
{
    IniFile(file(password::kFileName))
        .setValue(password::kSection, password::kKey,
                  password::ScramblePassword(password::normalised(password::kFirstAccess)));
}

Screens& TestEnvironment::createScreens()
{
    m_screens = ::createScreens(ctx);
    return *m_screens;
}

namespace {

bool setImmutable(const QString& path, bool on)
{
    // Read-only is enough here because the flag ioctls act on any open descriptor.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    // Returns false when the file system lacks the attribute or the caller may not change it.
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

bool writeRefused(const QString& path)
{
    // For a folder, creating a new probe file with O_EXCL is the test; for a file, opening it for
    // writing is. Any failure to open counts as refused.
    if (QFileInfo(path).isDir()) {
        const QByteArray probe = QFile::encodeName(path + QStringLiteral("/.probe-write"));
        const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0) return true;
        ::close(fd);
        ::unlink(probe.constData());
        return false;
    }
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY);
    if (fd < 0) return true;
    ::close(fd);
    return false;
}

} // namespace

ReadOnlyGuard::ReadOnlyGuard(const QString& path) : m_path(path)
{
    // Root ignores permission bits, so only the immutable attribute stops it; other users just
    // lose the owner's write bit.
    if (::geteuid() == 0)
        m_immutable = setImmutable(path, true);
    else
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
    // The outcome comes from an actual write attempt, not from the setting call, so the test can
    // skip when neither step took effect.
    m_active = writeRefused(path);
}

ReadOnlyGuard::~ReadOnlyGuard()
{
    if (m_immutable)
        setImmutable(m_path, false);
    else
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void typeCharacter(QWidget* w, QChar c)
{
    // A press and a release with Key_unknown carry the character only as event text, which is how
    // a widget receives letters that have no key code.
    QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void typeText(QWidget* w, const QString& text)
{
    for (QChar c : text) {
        // ASCII goes through keyClick, which maps a char to its key; anything else falls back to
        // typeCharacter.
        if (c.unicode() < 0x80)
            QTest::keyClick(w, char(c.unicode()));
        else
            typeCharacter(w, c);
    }
}
