/*
 * Holds the path and name rules of the attachments folder and a copy that replaces a file only
 * once the new content is complete. isStorableName adds the length and code-page limits on top of
 * isPlainFileName. copyReplacing opens the source, refuses a linked destination, streams through
 * an AtomicFile, and turns a StorageError into DestinationUnwritable.
 */
#include "Attachments.h"

#include "storage/AtomicFile.h"
#include "storage/StorageError.h"
#include "storage/Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace attachments {

QString folderPath(const QString& programFolder)
{
    QString base = programFolder;
    // The separator is added only when missing, so "/opt/p" and "/opt/p/" give the same folder
    // path.
    if (!base.endsWith(QLatin1Char('/'))) base.append(QLatin1Char('/'));
    return base + kFolderName + QLatin1Char('/');
}

bool isPlainFileName(QStringView name)
{
    if (name.isEmpty() || name == u"." || name == u"..") return false;
    for (QChar c : name) {
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
    }
    return true;
}

bool isStorableName(QStringView name)
{
    // Since every character that passes must map to one Windows-1252 byte, the UTF-16 length
    // checked here is also the stored byte length.
    if (!isPlainFileName(name) || name.size() > kMaxNameLength) return false;
    for (QChar c : name) {
        // '?' is exempt because it encodes to itself. Any other character that fromUnicode turns
        // into '?' is outside the code page and would not read back the same.
        if (c != u'?' && win1252::fromUnicode(c.unicode()) == '?') return false;
    }
    return true;
}

bool ensureFolder(const QString& folder)
{
    // An existing folder is accepted without being touched. mkpath creates any missing parents.
    if (QFileInfo(folder).isDir()) return true;
    return QDir().mkpath(folder);
}

CopyOutcome copyReplacing(const QString& source, const QString& destination)
{
    QFile in(source);
    // A directory counts as an unreadable source, the same as a file that cannot be opened.
    if (QFileInfo(source).isDir() || !in.open(QIODevice::ReadOnly)) return CopyOutcome::SourceUnreadable;
    // A link would be followed, and the file it points to, possibly outside
    // the folder, replaced: such a destination is never written.
    if (QFileInfo(destination).isSymLink()) return CopyOutcome::DestinationUnwritable;
    AtomicFile out(destination);
    try {
        out.begin();
        QByteArray block(1 << 20, Qt::Uninitialized);
        for (;;) {
            const qint64 n = in.read(block.data(), block.size());
            // An unfinished copy is thrown away when `out` goes.
            if (n < 0) return CopyOutcome::SourceUnreadable;
            if (n == 0) break;
            // A short write is treated as a failure. The early return leaves the copy uncommitted.
            if (out.write(block.constData(), n) != n) return CopyOutcome::DestinationUnwritable;
        }
        // Committed only once read() has reported the end of the source.
        out.commit();
    } catch (const StorageError&) {
        return CopyOutcome::DestinationUnwritable;
    }
    return CopyOutcome::Copied;
}

bool sameFile(const QString& a, const QString& b)
{
    // canonicalFilePath is empty for a missing file, so two missing paths never count as the same
    // file.
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

} // namespace attachments
