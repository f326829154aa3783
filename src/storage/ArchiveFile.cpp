/*
 * Keeps one descriptor on a file of fixed-size records. It opens read-only and reopens read-write
 * on the first write or write lock, after checking that the device and inode still match. Reads
 * use pread and writes use pwrite plus fdatasync, so no file offset is shared, and m_current alone
 * tracks the sequential position. Locks are open-file-description locks on one far byte: WriteLock
 * nests through m_lockDepth, and ReadLock takes a shared lock. Taking either one drops the
 * read-ahead buffer that nextRecord fills.
 */
#include "ArchiveFile.h"

#include "PosixFile.h"
#include "StorageError.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The byte that the write lock covers: no record can ever reach it, so the
// lock never stands in the way of a reader on any machine.
constexpr off_t kLockOffset = std::numeric_limits<off_t>::max() - 1;
// Read-ahead block: with 100-byte records fillReadAhead asks for 1048576 / 100 = 10485 records per
// call; a record larger than the block still gets one.
constexpr int kReadAheadBytes = 1 << 20;

using posix::describe;
using posix::openRetrying;

} // namespace

ArchiveFile::~ArchiveFile()
{
    // A failure here is ignored, unlike in close(), so the destructor never throws.
    if (m_fd >= 0) ::close(m_fd);
}

void ArchiveFile::open(const QString& path, int recordSize)
{
    // A close failure throws here, before the new path is tried.
    if (m_fd >= 0) close();
    // count() divides by the record size and every offset is a multiple of it.
    if (recordSize <= 0) throw StorageError(QStringLiteral("invalid record size"));
    const QByteArray native = QFile::encodeName(path);
    // Opened for reading: an action that only reads works on a read-only file
    // too. The first write reopens the file for writing (makeWritable). A link
    // is never followed (O_NOFOLLOW), and O_NONBLOCK keeps a FIFO planted in
    // the folder from holding the program up; it is refused below.
    bool created = false;
    int fd = openRetrying(native, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // Only a missing name leads to creation; any other failure, such as ELOOP for a link, throws
    // below.
    if (fd < 0 && errno == ENOENT) {
        // Created only where nothing stands at all: O_EXCL with O_NOFOLLOW
        // refuses a dangling link, which would create a file elsewhere.
        fd = openRetrying(native, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // A file created here is already open read-write, so makeWritable has nothing to do for
        // it.
        created = fd >= 0;
        // Another process created the name between the two opens; it is then opened read-only like
        // any existing file.
        if (fd < 0 && errno == EEXIST)
            fd = openRetrying(native, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    }
    if (fd < 0) throw StorageError(describe(QStringLiteral("cannot open"), path, errno), errno);
    struct stat st {};
    // fstat on the descriptor rather than the name checks the very file that was opened.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw StorageError(QStringLiteral("cannot open %1: not a regular file").arg(path), EINVAL);
    }
    // State is set only after every check, so a failed open leaves the object closed.
    m_fd = fd;
    m_writable = created;
    m_device = st.st_dev;
    m_inode = st.st_ino;
    m_recordSize = recordSize;
    m_current = 0;
    m_path = path;
    m_aheadCount = 0;
    // -1 means no count is cached for atEnd.
    m_scanEnd = -1;
}

void ArchiveFile::makeWritable()
{
    requireOpen();
    if (m_writable) return;
    // An existing file that may not be written is an error here, and is left
    // as it is: nothing is ever created or truncated on this path.
    const int fd = openRetrying(QFile::encodeName(m_path), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw StorageError(describe(QStringLiteral("cannot open for writing"), m_path, errno), errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_dev != m_device || st.st_ino != m_inode) {
        // The name now stands for another file than the one being read.
        ::close(fd);
        throw StorageError(QStringLiteral("%1 was replaced while open").arg(m_path));
    }
    ::close(m_fd);
    // The read-only descriptor is dropped only after the new one passes the check, so a failure
    // leaves the archive readable as before.
    m_fd = fd;
    m_writable = true;
}

void ArchiveFile::close()
{
    if (m_fd < 0) return;
    const int fd = m_fd;
    // The object counts as closed even if ::close then fails and throws.
    m_fd = -1;
    m_aheadCount = 0;
    // Closing the descriptor releases any lock still held on it.
    m_lockDepth = 0;
    if (::close(fd) != 0 && errno != EINTR)
        throw StorageError(describe(QStringLiteral("cannot close"), m_path, errno), errno);
}

void ArchiveFile::requireOpen() const
{
    if (m_fd < 0) throw StorageError(QStringLiteral("archive not open"));
}

std::int64_t ArchiveFile::count() const
{
    requireOpen();
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        throw StorageError(describe(QStringLiteral("cannot stat"), m_path, errno), errno);
    // fstat runs on each call, so the count is live; a 250-byte file of 100-byte records counts 2.
    return static_cast<std::int64_t>(st.st_size) / m_recordSize;
}

void ArchiveFile::readAt(std::int64_t k, QByteArray& record)
{
    requireOpen();
    if (k < 0) throw StorageError(QStringLiteral("negative record index"));
    record.resize(m_recordSize);
    // readFully comes up short only at end of file, so a short read means k is at or beyond
    // count().
    if (readFully(record.data(), m_recordSize, k * m_recordSize) != m_recordSize)
        throw StorageError(QStringLiteral("read beyond the end of %1").arg(m_path));
    m_current = k + 1;
}

void ArchiveFile::setWriteLock(short type)
{
    // The lock is for writers, and a write lock needs a file open for writing.
    if (type != F_UNLCK) makeWritable();
    // With locking off, the file is still made writable but no lock is taken.
    if (!m_locking) return;
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = kLockOffset;
    lock.l_len = 1;
    // Unlocking ignores failure, as it runs from destructors.
    if (type == F_UNLCK) {
        ::fcntl(m_fd, F_OFD_SETLK, &lock);
        return;
    }
    // The wait for other holders is resumed whenever a signal interrupts it.
    while (::fcntl(m_fd, F_OFD_SETLKW, &lock) != 0) {
        if (errno != EINTR) throw StorageError(describe(QStringLiteral("cannot lock"), m_path, errno), errno);
    }
}

void ArchiveFile::acquireWriteLock()
{
    requireOpen();
    // Only the outermost acquire locks. If locking throws, the depth stays 0, and the WriteLock
    // constructor fails without its destructor running.
    if (m_lockDepth == 0) {
        setWriteLock(F_WRLCK);
        // What was read ahead before the lock may have been overwritten since.
        m_aheadCount = 0;
        m_scanEnd = -1;
    }
    ++m_lockDepth;
}

void ArchiveFile::releaseWriteLock()
{
    // After close() the depth is 0, so a WriteLock outliving the close does nothing.
    if (m_lockDepth == 0) return;
    if (--m_lockDepth == 0 && m_fd >= 0) setWriteLock(F_UNLCK);
}

ArchiveFile::WriteLock::WriteLock(ArchiveFile& file) : m_file(file)
{
    m_file.acquireWriteLock();
}

ArchiveFile::WriteLock::~WriteLock()
{
    m_file.releaseWriteLock();
}

ArchiveFile::ReadLock::ReadLock(ArchiveFile& file) : m_file(file)
{
    m_file.requireOpen();
    // With locking off the lock only checks that the file is open.
    if (!m_file.m_locking) return;
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kLockOffset;
    lock.l_len = 1;
    // A shared lock waits while any copy holds the write lock, but not for other shared holders.
    while (::fcntl(m_file.m_fd, F_OFD_SETLKW, &lock) != 0) {
        if (errno != EINTR)
            throw StorageError(describe(QStringLiteral("cannot lock"), m_file.m_path, errno), errno);
    }
    // What was read ahead before the lock may have been written over since.
    m_file.m_aheadCount = 0;
    m_file.m_scanEnd = -1;
}

ArchiveFile::ReadLock::~ReadLock()
{
    // A closed descriptor already released its lock.
    if (!m_file.m_locking || m_file.m_fd < 0) return;
    struct flock lock {};
    lock.l_type = F_UNLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kLockOffset;
    lock.l_len = 1;
    ::fcntl(m_file.m_fd, F_OFD_SETLK, &lock);
}

std::int64_t ArchiveFile::size() const
{
    requireOpen();
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        throw StorageError(describe(QStringLiteral("cannot stat"), m_path, errno), errno);
    return static_cast<std::int64_t>(st.st_size);
}

qsizetype ArchiveFile::readBytes(std::int64_t offset, char* dest, qsizetype length)
{
    requireOpen();
    if (offset < 0) throw StorageError(QStringLiteral("negative offset"));
    // Does not move the current index.
    return readFully(dest, length, offset);
}

qsizetype ArchiveFile::readFully(char* dest, qsizetype length, std::int64_t offset)
{
    qsizetype done = 0;
    // Loops until `length` bytes are read or pread reports end of file; errors other than EINTR
    // throw.
    while (done < length) {
        const ssize_t n =
            ::pread(m_fd, dest + done, static_cast<size_t>(length - done), static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw StorageError(describe(QStringLiteral("cannot read"), m_path, errno), errno);
        if (n == 0) break;
        done += n;
    }
    return done;
}

void ArchiveFile::writeRecord(std::int64_t k, const QByteArray& record)
{
    // A longer buffer is allowed; only its first recordSize bytes are written.
    if (record.size() < m_recordSize) throw StorageError(QStringLiteral("record buffer too small"));
    makeWritable();
    // Computed in off_t, so large indexes are not multiplied in int.
    const off_t offset = static_cast<off_t>(k) * m_recordSize;
    qsizetype done = 0;
    while (done < m_recordSize) {
        const ssize_t n = ::pwrite(m_fd, record.constData() + done, m_recordSize - done, offset + done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            throw StorageError(describe(QStringLiteral("cannot write"), m_path, n < 0 ? errno : EIO), errno);
        done += n;
    }
    // The record is on disk before the call returns.
    if (::fdatasync(m_fd) != 0)
        throw StorageError(describe(QStringLiteral("cannot flush"), m_path, errno), errno);
    m_current = k + 1;
    // The read-ahead buffer may hold the old bytes of record k.
    m_aheadCount = 0;
}

void ArchiveFile::writeAt(std::int64_t k, const QByteArray& record)
{
    requireOpen();
    if (k < 0) throw StorageError(QStringLiteral("negative record index"));
    const WriteLock lock(*this);
    writeRecord(k, record);
}

std::int64_t ArchiveFile::append(const QByteArray& record)
{
    requireOpen();
    const WriteLock lock(*this);
    // The count is taken under the lock, so two appending copies never get the same index; with 5
    // records this writes index 5 and leaves the current index at 6.
    const std::int64_t k = count();
    writeRecord(k, record);
    return k;
}

QByteArray ArchiveFile::tail()
{
    requireOpen();
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        throw StorageError(describe(QStringLiteral("cannot stat"), m_path, errno), errno);
    // Rounded down to a record boundary: 250 bytes of 100-byte records give whole 200 and a
    // 50-byte tail.
    const std::int64_t whole = static_cast<std::int64_t>(st.st_size) / m_recordSize * m_recordSize;
    QByteArray bytes(static_cast<qsizetype>(st.st_size - whole), Qt::Uninitialized);
    // Trimmed to what was actually read, in case the file shrank after fstat.
    bytes.resize(readFully(bytes.data(), bytes.size(), whole));
    return bytes;
}

void ArchiveFile::cutTail()
{
    requireOpen();
    const WriteLock lock(*this);
    // Counted under the lock, so no append by another copy lands between the count and the cut.
    const off_t whole = static_cast<off_t>(count()) * m_recordSize;
    int rc;
    do {
        rc = ::ftruncate(m_fd, whole);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) throw StorageError(describe(QStringLiteral("cannot truncate"), m_path, errno), errno);
    if (::fdatasync(m_fd) != 0)
        throw StorageError(describe(QStringLiteral("cannot flush"), m_path, errno), errno);
    m_aheadCount = 0;
    m_scanEnd = -1;
}

bool ArchiveFile::atEnd() const
{
    // While m_current is below the count cached by the last refill, no fstat is needed. Otherwise
    // the live count decides, so records appended during a scan are still seen.
    if (m_scanEnd < 0 || m_current >= m_scanEnd) return m_current >= count();
    return false;
}

void ArchiveFile::fillReadAhead(std::int64_t k)
{
    const std::int64_t total = count();
    // Cached for atEnd.
    m_scanEnd = total;
    if (k >= total) throw StorageError(QStringLiteral("read beyond the end of %1").arg(m_path));
    const std::int64_t perBlock = std::max<std::int64_t>(1, kReadAheadBytes / m_recordSize);
    // The last block holds only the records that remain.
    const std::int64_t want = std::min(perBlock, total - k);
    m_ahead.resize(want * m_recordSize);
    const qsizetype done = readFully(m_ahead.data(), m_ahead.size(), k * m_recordSize);
    m_aheadFirst = k;
    // A partial last record is dropped from the count.
    m_aheadCount = done / m_recordSize;
    if (m_aheadCount == 0) throw StorageError(QStringLiteral("read beyond the end of %1").arg(m_path));
}

std::int64_t ArchiveFile::readRecords(char* dest, std::int64_t records)
{
    requireOpen();
    // A current index past the end makes `want` negative, which returns 0.
    const std::int64_t want = std::min(records, count() - m_current);
    if (want <= 0) return 0;
    const qsizetype done = readFully(dest, static_cast<qsizetype>(want * m_recordSize), m_current * m_recordSize);
    const std::int64_t got = done / m_recordSize;
    // Some records remained by count, yet none could be read whole.
    if (got == 0) throw StorageError(QStringLiteral("read beyond the end of %1").arg(m_path));
    m_current += got;
    return got;
}

const char* ArchiveFile::nextRecord()
{
    requireOpen();
    const std::int64_t k = m_current;
    // A refill happens only when k is outside the buffered range; writes, locks and close set
    // m_aheadCount to 0 to force one.
    if (k < m_aheadFirst || k >= m_aheadFirst + m_aheadCount) fillReadAhead(k);
    m_current = k + 1;
    // Points into m_ahead, which the next refill overwrites.
    return m_ahead.constData() + (k - m_aheadFirst) * m_recordSize;
}

void ArchiveFile::readNext(QByteArray& record)
{
    const char* next = nextRecord();
    record.resize(m_recordSize);
    // Copied, so `record` outlives later reads, unlike the pointer from nextRecord.
    std::memcpy(record.data(), next, static_cast<size_t>(m_recordSize));
}
