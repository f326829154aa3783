#include "AtomicFile.h"

#include "PosixFile.h"
#include "StorageError.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using posix::describe;
using posix::openRetrying;

// The folder that holds `path`, for the flush that makes the rename durable.
QByteArray folderOf(const QString& path)
{
    return QFile::encodeName(QFileInfo(path).absolutePath());
}

} // namespace

AtomicFile::AtomicFile(QString path, QObject* parent) : QIODevice(parent), m_path(std::move(path)) {}

AtomicFile::~AtomicFile()
{
    discard();
}

void AtomicFile::fail(const QString& what, int error)
{
    discard();
    throw StorageError(describe(what, m_path, error), error);
}

void AtomicFile::begin()
{
    discard();
    const QByteArray target = QFile::encodeName(m_path);

    std::optional<mode_t> keptMode;
    struct stat st {};
    if (::lstat(target.constData(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) fail(QStringLiteral("refusing the symbolic link"), ELOOP);
        if (!S_ISREG(st.st_mode)) fail(QStringLiteral("not a regular file"), EINVAL);
        // A file that may not be written is not swapped for a new one behind
        // its back; opening it for writing (without truncating) asks the
        // system, which also knows about immutable files.
        const int probe = openRetrying(target, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (probe < 0) fail(QStringLiteral("cannot write"), errno);
        ::close(probe);
        keptMode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        fail(QStringLiteral("cannot examine"), errno);
    }

    const QString folder = QFileInfo(m_path).absolutePath() + QLatin1Char('/');
    // A short name of its own: the target's name may already be as long as
    // the file system allows.
    const QString stem = QStringLiteral(".fascivo-");
    for (int attempt = 0; attempt < 64 && m_fd < 0; ++attempt) {
        const QString candidate = folder + stem +
                                  QString::number(QRandomGenerator::global()->generate(), 36) +
                                  QStringLiteral(".tmp");
        // O_EXCL with O_NOFOLLOW: never a file that exists, never through a link.
        const int fd = openRetrying(QFile::encodeName(candidate),
                                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            m_fd = fd;
            m_tempPath = candidate;
        } else if (errno != EEXIST) {
            fail(QStringLiteral("cannot create a temporary file for"), errno);
        }
    }
    if (m_fd < 0) fail(QStringLiteral("cannot create a temporary file for"), EEXIST);
    // The new file keeps the permissions of the one it replaces; a new one
    // gets those any file made by the program gets.
    if (keptMode && ::fchmod(m_fd, *keptMode) != 0)
        fail(QStringLiteral("cannot set the permissions of"), errno);

    m_written = 0;
    m_writeError = 0;
    m_syncError = 0;
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 AtomicFile::writeData(const char* data, qint64 length)
{
    if (m_fd < 0 || m_writeError != 0) return -1;
    qint64 done = 0;
    while (done < length) {
        const ssize_t n = ::write(m_fd, data + done, static_cast<size_t>(length - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            m_writeError = n < 0 ? errno : EIO;
            setErrorString(QString::fromLocal8Bit(std::strerror(m_writeError)));
            return -1;
        }
        done += n;
    }
    m_written += done;
    return done;
}

void AtomicFile::sync()
{
    // Only the descriptor is touched, and a failure is kept for commit().
    if (m_fd < 0 || m_writeError != 0 || m_syncError != 0) return;
    if (::fsync(m_fd) != 0) m_syncError = errno;
}

void AtomicFile::commit()
{
    if (m_fd < 0) throw StorageError(QStringLiteral("%1: nothing to write").arg(m_path));
    if (m_writeError != 0) fail(QStringLiteral("cannot write"), m_writeError);
    if (m_syncError != 0) fail(QStringLiteral("cannot flush"), m_syncError);
    if (::fsync(m_fd) != 0) fail(QStringLiteral("cannot flush"), errno);
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) fail(QStringLiteral("cannot examine"), errno);
    if (st.st_size != m_written) fail(QStringLiteral("short write to"), EIO);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        const int error = errno;
        fail(QStringLiteral("cannot close"), error);
    }
    if (::rename(QFile::encodeName(m_tempPath).constData(), QFile::encodeName(m_path).constData()) != 0)
        fail(QStringLiteral("cannot replace"), errno);
    m_tempPath.clear();
    QIODevice::close();

    // The rename is on disk only once the folder is; a file system whose
    // folders cannot be flushed this way says so with EINVAL.
    const int dir = openRetrying(folderOf(m_path), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        throw StorageError(describe(QStringLiteral("cannot open the folder of"), m_path, errno), errno);
    const int synced = ::fsync(dir);
    const int error = errno;
    ::close(dir);
    if (synced != 0 && error != EINVAL)
        throw StorageError(describe(QStringLiteral("cannot flush the folder of"), m_path, error), error);
}

void AtomicFile::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempPath.isEmpty()) {
        ::unlink(QFile::encodeName(m_tempPath).constData());
        m_tempPath.clear();
    }
    if (isOpen()) QIODevice::close();
}

void AtomicFile::writeWhole(const QString& path, const QByteArray& data)
{
    AtomicFile file(path);
    file.begin();
    file.write(data);
    file.commit();
}
