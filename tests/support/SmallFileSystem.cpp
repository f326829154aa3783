/*
 * Mounts a tmpfs of a chosen size over a test folder so that writes there really run out of space,
 * and lazily unmounts it on destruction. The constructor leaves either m_mounted set or a reason
 * text in m_reason. fill() works only on a mounted folder: it appends to a hidden filler file
 * until the kernel answers ENOSPC, then checks that a fresh probe file is also refused. release()
 * deletes the filler to free the space.
 */
#include "SmallFileSystem.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

const char* const kFiller = ".riempitivo";

} // namespace

SmallFileSystem::SmallFileSystem(const QString& folder, int kilobytes) : m_folder(folder)
{
    // Only an effective root user can call mount(2); anyone else gets a reason and no mount.
    if (::geteuid() != 0) {
        m_reason = QStringLiteral("mounting a small file system needs root");
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0755";
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData()) != 0) {
        m_reason =
            QStringLiteral("cannot mount a tmpfs here: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_mounted = true;
}

SmallFileSystem::~SmallFileSystem()
{
    // MNT_DETACH lets the unmount succeed even while a file in the folder is still open.
    if (m_mounted) ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

bool SmallFileSystem::fill()
{
    if (!m_mounted) return false;
    const QByteArray path = QFile::encodeName(m_folder + QLatin1Char('/') + QLatin1String(kFiller));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const QByteArray page(4096, 'x');
    bool full = false;
    // Whole pages first, then single bytes for whatever is left of the last.
    for (qsizetype chunk : {page.size(), qsizetype(1)}) {
        for (;;) {
            const ssize_t n = ::write(fd, page.constData(), static_cast<size_t>(chunk));
            // A write cut short by a signal is retried instead of ending the pass.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                full = errno == ENOSPC;
                break;
            }
        }
    }
    ::close(fd);
    // Whatever is written now must be refused.
    const QByteArray probe = QFile::encodeName(m_folder + QStringLiteral("/.prova"));
    const int test = ::open(probe.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (test >= 0) {
        const bool refused = ::write(test, "x", 1) < 0 && errno == ENOSPC;
        ::close(test);
        ::unlink(probe.constData());
        // True only when the filler hit ENOSPC and the probe write was refused too.
        full = full && refused;
    }
    return full;
}

void SmallFileSystem::release()
{
    ::unlink(QFile::encodeName(m_folder + QLatin1Char('/') + QLatin1String(kFiller)).constData());
}
