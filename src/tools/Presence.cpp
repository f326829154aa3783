/*
 * Keeps, per program folder, a shared lock on the lock file for as long as the process runs.
 * enter() opens the file and waits for the lock. heldFolders then maps the cleaned folder path to
 * that descriptor, guarded by g_mutex. Exclusive reuses that descriptor to turn the lock exclusive
 * and back. Without one, it opens and closes its own descriptor.
 */
#include "Presence.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace presence {
namespace {

// The shared locks this process holds, by folder.
QMutex g_mutex;
QHash<QString, int>& heldFolders()
{
    static QHash<QString, int> folders;
    return folders;
}

// Cleaning the absolute path makes "a/./b" and "a/b" one entry in heldFolders.
QString key(const QString& programFolder)
{
    return QDir::cleanPath(QDir(programFolder).absolutePath());
}

int openLockFile(const QString& programFolder)
{
    const QByteArray path = QFile::encodeName(key(programFolder) + QLatin1Char('/') + kLockFileName);
    int fd;
    do {
        fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    // Falls back to read-only only when write access is refused; any other failure, such as a
    // symbolic link refused by O_NOFOLLOW, returns -1.
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        // A read lock needs only read access.
        do {
            fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        } while (fd < 0 && errno == EINTR);
    }
    return fd;
}

// The whole file: every copy locks the same range.
bool setLock(int fd, short type, bool wait)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    // A length of 0 covers up to the end of the file, however long it grows.
    lock.l_len = 0;
    int rc;
    do {
        rc = ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

} // namespace

bool enter(const QString& programFolder)
{
    const QMutexLocker locker(&g_mutex);
    if (heldFolders().contains(key(programFolder))) return true;
    const int fd = openLockFile(programFolder);
    if (fd < 0) return false;
    if (!setLock(fd, F_RDLCK, true)) {
        ::close(fd);
        return false;
    }
    // This descriptor is never closed, so the shared lock stays until the process ends.
    heldFolders().insert(key(programFolder), fd);
    return true;
}

Exclusive::Exclusive(const QString& programFolder)
{
    {
        const QMutexLocker locker(&g_mutex);
        m_fd = heldFolders().value(key(programFolder), -1);
    }
    m_own = m_fd >= 0;
    if (!m_own) m_fd = openLockFile(programFolder);
    if (m_fd < 0) return;
    // Without waiting: a copy that is working is a reason to stop, not to wait.
    m_held = setLock(m_fd, F_WRLCK, false);
}

Exclusive::~Exclusive()
{
    if (m_fd < 0) return;
    if (m_own) {
        // Turns the lock back to shared, so other copies still see this one.
        if (m_held) setLock(m_fd, F_RDLCK, true);
        return;
    }
    ::close(m_fd);
}

bool othersPresent(const QString& programFolder)
{
    const Exclusive probe(programFolder);
    return !probe.held();
}

} // namespace presence
