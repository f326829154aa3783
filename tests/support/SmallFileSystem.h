#pragma once

#include <QString>

// A file system of a few pages (tmpfs) mounted over an existing folder, so
// that a test can run the disk full for real. Mounting needs root: when it
// cannot be done, mounted() is false and reason() says why, for QSKIP. The
// folder's earlier contents are hidden until the destructor unmounts it.
class SmallFileSystem final {
public:
    explicit SmallFileSystem(const QString& folder, int kilobytes = 64);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return m_mounted; }
    const QString& reason() const { return m_reason; }

    // Takes every free byte with a filler file. True when the system then
    // refused a write for want of space, so that a test can never pass because
    // nothing was full.
    bool fill();
    // Gives the space back.
    void release();

private:
    QString m_folder;
    QString m_reason;
    bool m_mounted = false;
};
