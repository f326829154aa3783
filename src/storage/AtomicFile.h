#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

// A whole file written anew: the bytes go to a temporary file beside the
// target, which takes the target's place only once every byte has been
// written and flushed to disk; the folder is flushed after the rename. Any
// failure removes the temporary file and leaves the target as it was, and is
// thrown as StorageError from begin() or commit().
//
// A write that fails part-way is remembered, so that commit() refuses even when
// the caller did not look at what write() returned. The final flush is checked
// too: a file system that runs full while the kernel writes back the last bytes
// would otherwise leave a short file in place of a whole one.
//
// The target is never reached through a symbolic link, and an existing target
// that may not be written (read-only, immutable) is refused rather than
// replaced.
class AtomicFile final : public QIODevice {
public:
    explicit AtomicFile(QString path, QObject* parent = nullptr);
    ~AtomicFile() override;

    const QString& path() const { return m_path; }

    // Creates the temporary file and opens the device for writing.
    void begin();
    // Flushes what was written to disk: the slow part of commit(), which can
    // run before it on another thread, as it touches nothing but the file. A
    // failure is reported by commit().
    void sync();
    // Puts the written bytes in the target's place and closes the device.
    void commit();
    // Drops what was written; the target stays as it was.
    void discard();

    bool isSequential() const override { return true; }

    // The whole file in one call.
    static void writeWhole(const QString& path, const QByteArray& data);

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override;

private:
    [[noreturn]] void fail(const QString& what, int error);

    QString m_path;
    QString m_tempPath;
    int m_fd = -1;
    qint64 m_written = 0;
    int m_writeError = 0;
    int m_syncError = 0;
};
