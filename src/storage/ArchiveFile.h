#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <sys/types.h>

// An archive: a headerless file of fixed-size records, opened for one user
// action and closed again. Records are counted from 0; after a read or write of
// record k the current index is k + 1, the 1-based position of that record.
//
// Copies of the program on other machines may share the file. Appends and
// overwrites hold an exclusive open-file-description lock on a byte range far
// beyond any record, so that two appends never land on the same index, while
// readers, which take no lock, are never blocked. Every write is flushed to disk
// before the call returns. A WriteLock holds the same lock across a whole
// read-check-write, so that what was checked is still true when it is written.
//
// Every failure throws StorageError.
class ArchiveFile final {
public:
    ArchiveFile() = default;
    ~ArchiveFile();
    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;

    // Opens `path`, creating it empty when nothing of that name exists. The
    // file is opened for reading, so that a read-only archive can still be
    // consulted; the first write or write lock opens it for writing as well,
    // and an existing file that cannot be written is then an error and is left
    // as it is. A symbolic link is refused, never followed, and so is anything
    // but a plain file.
    void open(const QString& path, int recordSize);
    bool isOpen() const { return m_fd >= 0; }
    void close();

    int recordSize() const { return m_recordSize; }

    // The number of whole records; an incomplete tail is not counted.
    std::int64_t count() const;

    // Reads record k into `record` (resized to the record size).
    void readAt(std::int64_t k, QByteArray& record);
    // Overwrites record k with the first recordSize() bytes of `record`.
    void writeAt(std::int64_t k, const QByteArray& record);
    // Writes `record` at index count(), counted inside the lock; returns that index.
    std::int64_t append(const QByteArray& record);

    // The bytes after the last whole record, which count() leaves out.
    QByteArray tail();
    // Cuts the file after its last whole record, under the write lock.
    void cutTail();

    // Sequential reading from the current index, for whole-file scans.
    bool atEnd() const;
    void readNext(QByteArray& record);
    // The next record without a copy: the bytes stay valid until the next
    // read, write or close.
    const char* nextRecord();
    // Up to `records` whole records from the current index on, straight into
    // `dest`; returns how many, fewer at the end of the file.
    std::int64_t readRecords(char* dest, std::int64_t records);
    std::int64_t currentIndex() const { return m_current; }
    void rewind() { m_current = 0; }

    // Holds the archive's write lock for its lifetime: another copy of the
    // program that appends or overwrites waits until it ends. Writes through
    // the same ArchiveFile meanwhile keep the lock instead of taking it anew.
    // Never keep one across a question to the user.
    class WriteLock final {
    public:
        explicit WriteLock(ArchiveFile& file);
        ~WriteLock();
        WriteLock(const WriteLock&) = delete;
        WriteLock& operator=(const WriteLock&) = delete;

    private:
        ArchiveFile& m_file;
    };

    // Holds a shared lock on the byte the write lock covers: appends and
    // overwrites by any copy of the program wait until it ends, while other
    // readers and other shared holders do not. Under it the file holds only
    // whole records written whole (and any tail it had before), so that a
    // copy taken under it has every card complete or absent. Needs no write
    // access; never write through the file while holding it.
    class ReadLock final {
    public:
        explicit ReadLock(ArchiveFile& file);
        ~ReadLock();
        ReadLock(const ReadLock&) = delete;
        ReadLock& operator=(const ReadLock&) = delete;

    private:
        ArchiveFile& m_file;
    };

    // The size of the file in bytes, tail included.
    std::int64_t size() const;
    // Reads up to `length` bytes from `offset`, fewer at the end of the file;
    // returns how many were read. For copying the file whole.
    qsizetype readBytes(std::int64_t offset, char* dest, qsizetype length);

    // Test hook: lets a test show what happens to concurrent appends without
    // the lock. Never switched off by the program itself.
    void setLocking(bool enabled) { m_locking = enabled; }

private:
    void requireOpen() const;
    void makeWritable();
    void setWriteLock(short type);
    void acquireWriteLock();
    void releaseWriteLock();
    qsizetype readFully(char* dest, qsizetype length, std::int64_t offset);
    void writeRecord(std::int64_t k, const QByteArray& record);
    void fillReadAhead(std::int64_t k);

    int m_fd = -1;
    bool m_writable = false;
    // The file opened, so that reopening it for writing reaches the same one.
    dev_t m_device = 0;
    ino_t m_inode = 0;
    int m_recordSize = 0;
    std::int64_t m_current = 0;
    QString m_path;
    bool m_locking = true;
    int m_lockDepth = 0;

    // Sequential scans read many records per system call.
    QByteArray m_ahead;
    std::int64_t m_aheadFirst = 0;
    std::int64_t m_aheadCount = 0;
    std::int64_t m_scanEnd = -1;
};
