/*
 * Writes, checks and restores zip backups of the program folder's data with libarchive. dataFiles
 * picks the archive files, settings, password file and attachments. write streams each of them
 * through FileCopier into a temporary zip, hashing with SHA-256, appends a manifest of checksum
 * and name lines, flushes the file and reads it back with read(). Only if the checksums match
 * exactly is the temporary file renamed into place without replacing anything. restore holds
 * presence::Exclusive, extracts through read() into a staging folder, moves the current data
 * aside, moves the staged entries in, and reverses the renames on a failure.
 */
#include "Backup.h"

#include "Attachments.h"
#include "Presence.h"
#include "archives/ArchiveDefinition.h"
#include "shell/PasswordScrambler.h"
#include "storage/ArchiveFile.h"
#include "storage/Settings.h"
#include "storage/StorageError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace backup {
namespace {

// Buffer size for reading, hashing and writing: 1 MiB.
constexpr qsizetype kChunk = 1 << 20;
// A manifest larger than this is no manifest of ours.
constexpr qsizetype kManifestLimit = 64 << 20;

QString withSeparator(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A year file has four digits at the start, and its whole name equals the mail register's file
// name for that year.
bool isYearFile(const QString& name)
{
    const QString year = name.left(4);
    const bool digits = year.size() == 4 &&
                        std::all_of(year.begin(), year.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    return digits && name == archives::mailRegister().fileName(year);
}

// The record size of an archive file's name, or nothing for other data.
std::optional<int> archiveRecordSize(const QString& relative)
{
    // The record size is what ArchiveFile::open needs in FileCopier::copy. A name that gets
    // nothing back here is copied as plain bytes.
    if (relative == archives::deeds().fileName()) return archives::deeds().recordSize();
    if (relative == archives::documents().fileName()) return archives::documents().recordSize();
    if (isYearFile(relative)) return archives::mailRegister().recordSize();
    return std::nullopt;
}

bool isTopLevelDataName(const QString& name)
{
    return archiveRecordSize(name) || name == Settings::kFileName || name == password::kFileName;
}

// Maps errno values to statuses. ENOSPC and EDQUOT give NoSpace, EROFS, EACCES and EPERM give
// Unwritable, and anything else gives Failed.
Status statusOf(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return Status::NoSpace;
    case EROFS:
    case EACCES:
    case EPERM:
        return Status::Unwritable;
    default:
        return Status::Failed;
    }
}

// The handle is freed when the wrapper goes out of scope, so every early return in write and read
// releases it.
struct ArchiveWriter {
    archive* a = archive_write_new();
    ~ArchiveWriter() { archive_write_free(a); }
};

struct ArchiveReader {
    archive* a = archive_read_new();
    ~ArchiveReader() { archive_read_free(a); }
};

// Why the writer stopped: the system's error where it gave one.
struct WriteFailure {
    Status status;
    QString detail;
};

WriteFailure writerFailure(archive* a)
{
    // An errno of 0 or below means libarchive had no system error to report, which gives Failed.
    // libarchive's own text is preferred over strerror.
    const int error = archive_errno(a);
    const char* text = archive_error_string(a);
    return {error > 0 ? statusOf(error) : Status::Failed,
            text ? QString::fromLocal8Bit(text) : systemText(error)};
}

// Streams one data file into the archive, hashing it on the way.
class FileCopier {
public:
    FileCopier(archive* a, const QString& folder)
        : m_a(a), m_folder(folder), m_buffer(kChunk, Qt::Uninitialized)
    {
    }

    // The checksum as hex, or a failure.
    std::optional<QByteArray> copy(const QString& relative, std::optional<WriteFailure>& failure)
    {
        const QString path = m_folder + relative;
        QCryptographicHash hash(QCryptographicHash::Sha256);
        try {
            // Archive files are read through ArchiveFile under its read lock. Every other data
            // file goes through copyPlain.
            if (const auto recordSize = archiveRecordSize(relative)) {
                ArchiveFile file;
                file.open(path, *recordSize);
                // Appends and overwrites by any copy of the program wait
                // while the file is copied, and so the size read here stays.
                const ArchiveFile::ReadLock lock(file);
                const std::int64_t size = file.size();
                // The entry's size has to be declared before its data, which is why the size is
                // read under the lock first.
                if (!header(relative, size, failure, QFileInfo(path).lastModified().toSecsSinceEpoch()))
                    return std::nullopt;
                std::int64_t offset = 0;
                while (offset < size) {
                    const qsizetype want =
                        static_cast<qsizetype>(std::min<std::int64_t>(kChunk, size - offset));
                    const qsizetype got = file.readBytes(offset, m_buffer.data(), want);
                    // Reading fewer bytes than asked means the file got shorter. The throw is
                    // caught below and reported as SourceUnreadable.
                    if (got != want) throw StorageError(QStringLiteral("%1 shrank while copied").arg(path));
                    if (!data(want, hash, failure)) return std::nullopt;
                    offset += got;
                }
                file.close();
            } else {
                if (!copyPlain(path, relative, hash, failure)) return std::nullopt;
            }
        } catch (const StorageError&) {
            // Any StorageError from opening, locking or reading ends up here. The detail is the
            // relative name of the file that failed.
            failure = WriteFailure{Status::SourceUnreadable, relative};
            return std::nullopt;
        }
        // 64 lowercase hex digits, the form parseManifest accepts.
        return hash.result().toHex();
    }

    bool addBytes(const QString& name, const QByteArray& bytes, std::optional<WriteFailure>& failure)
    {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (!header(name, bytes.size(), failure)) return false;
        if (archive_write_data(m_a, bytes.constData(), static_cast<size_t>(bytes.size())) < 0) {
            failure = writerFailure(m_a);
            return false;
        }
        return true;
    }

private:
    // Declares a regular file with mode 0644 and the exact byte count. The default time, the
    // current one, is used for the manifest, which has no file of its own.
    bool header(const QString& name, std::int64_t size, std::optional<WriteFailure>& failure,
                qint64 modified = QDateTime::currentSecsSinceEpoch())
    {
        std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(),
                                                                            archive_entry_free);
        archive_entry_set_pathname_utf8(entry.get(), name.toUtf8().constData());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        archive_entry_set_size(entry.get(), size);
        archive_entry_set_mtime(entry.get(), modified, 0);
        if (archive_write_header(m_a, entry.get()) != ARCHIVE_OK) {
            failure = writerFailure(m_a);
            return false;
        }
        return true;
    }

    bool data(qsizetype length, QCryptographicHash& hash, std::optional<WriteFailure>& failure)
    {
        hash.addData(QByteArrayView(m_buffer.constData(), length));
        if (archive_write_data(m_a, m_buffer.constData(), static_cast<size_t>(length)) < 0) {
            failure = writerFailure(m_a);
            return false;
        }
        return true;
    }

    // Settings, password file and attachments are replaced whole by a rename,
    // never written in place: the file opened is one version of it, whole.
    bool copyPlain(const QString& path, const QString& relative, QCryptographicHash& hash,
                   std::optional<WriteFailure>& failure)
    {
        int fd;
        do {
            // O_NOFOLLOW makes opening a symbolic link fail instead of following it. O_NONBLOCK
            // keeps a FIFO at that path from blocking the open before fstat rejects it. A call
            // interrupted by a signal is retried.
            fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) throw StorageError(path);
        const auto closer = qScopeGuard([fd] { ::close(fd); });
        struct stat st {};
        // The checks run on the opened descriptor, so the file that is checked is the file that is
        // read.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) throw StorageError(path);
        const std::int64_t size = st.st_size;
        if (!header(relative, size, failure, st.st_mtime)) return false;
        std::int64_t done = 0;
        while (done < size) {
            const ssize_t n =
                ::read(fd, m_buffer.data(), static_cast<size_t>(std::min<std::int64_t>(kChunk, size - done)));
            if (n < 0 && errno == EINTR) continue;
            // A read of 0 before the fstat size is reached means the file shrank, and it is
            // treated like a read error.
            if (n <= 0) throw StorageError(path);
            if (!data(n, hash, failure)) return false;
            done += n;
        }
        return true;
    }

    archive* m_a;
    QString m_folder;
    QByteArray m_buffer;
};

// Flushes a directory so that renames made in it persist. EINVAL counts as success because some
// file systems cannot fsync a directory. Callers here ignore the result.
bool syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return ok;
}

// Gives `from` the name `to` unless something stands there already.
int renameNoReplace(const QString& from, const QString& to)
{
    const QByteArray a = QFile::encodeName(from);
    const QByteArray b = QFile::encodeName(to);
    // With RENAME_NOREPLACE the check and the rename are one atomic step. Only EINVAL and ENOSYS
    // fall back to the two-step path.
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the flag: the check and the rename are two steps.
    struct stat st {};
    // lstat is used so that even a dangling link at the target counts as occupied.
    if (::lstat(b.constData(), &st) == 0) return EEXIST;
    return ::rename(a.constData(), b.constData()) == 0 ? 0 : errno;
}

// Parses the manifest: name to checksum.
std::optional<QMap<QString, QByteArray>> parseManifest(const QByteArray& text)
{
    QMap<QString, QByteArray> out;
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        if (line.isEmpty() && i == lines.size() - 1) break;
        // Each line is 64 hex digits, two spaces and a name of at least one byte, which makes at
        // least 67 bytes. A line of 66 bytes has no name and is rejected. Only the empty piece
        // after the final newline is skipped; an empty line anywhere else fails.
        if (line.size() < 67 || line.mid(64, 2) != "  ") return std::nullopt;
        const QByteArray sum = line.left(64);
        if (!std::all_of(sum.begin(), sum.end(),
                         [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }))
            return std::nullopt;
        const QString name = QString::fromUtf8(line.mid(66));
        // A name listed twice makes the whole manifest invalid.
        if (out.contains(name)) return std::nullopt;
        out.insert(name, sum);
    }
    return out;
}

bool removeTree(const QString& folder)
{
    return QDir(folder).removeRecursively();
}

} // namespace

QString archiveName(const QDateTime& when)
{
    // The name has minute precision, so a second backup in the same minute and folder finds the
    // name taken and gets Exists.
    return QStringLiteral("Fascivo-%1.zip").arg(when.toString(QStringLiteral("yyyy-MM-dd-HHmm")));
}

QString asideFolderName(const QDateTime& when)
{
    return QStringLiteral("Prima-del-ripristino-%1").arg(when.toString(QStringLiteral("yyyy-MM-dd-HHmmss")));
}

bool isDataName(const QString& relative)
{
    // A name with one part must be a top-level data name. A longer path must start with the
    // attachments folder, and every later part must be a plain file name.
    // "Documenti_Allegati/x/a.pdf" passes, while "Documenti_Allegati/../a" fails on "..".
    const QStringList parts = relative.split(QLatin1Char('/'));
    if (parts.size() == 1) return isTopLevelDataName(parts.first());
    if (parts.first() != attachments::kFolderName) return false;
    return std::all_of(parts.begin() + 1, parts.end(),
                       [](const QString& part) { return attachments::isPlainFileName(part); });
}

QStringList dataFiles(const QString& programFolder)
{
    const QString folder = withSeparator(programFolder);
    QStringList out;
    const QFileInfoList top =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& entry : top) {
        // Links and anything that is not a regular file are left out at both levels.
        if (!entry.isSymLink() && entry.isFile() && isTopLevelDataName(entry.fileName()))
            out.append(entry.fileName());
    }
    const QString attached = folder + attachments::kFolderName;
    const QFileInfo attachedInfo(attached);
    if (attachedInfo.isDir() && !attachedInfo.isSymLink()) {
        QStringList files;
        QDirIterator it(attached,
                        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo entry = it.nextFileInfo();
            if (entry.isSymLink() || !entry.isFile()) continue;
            // The path is made relative by cutting off the program folder. With folder "/p/",
            // "/p/Documenti_Allegati/a.pdf" becomes "Documenti_Allegati/a.pdf".
            const QString relative = entry.filePath().mid(folder.size());
            if (isDataName(relative)) files.append(relative);
        }
        // The top-level names come first in name order, then the sorted attachment paths, so the
        // archive and manifest order follows the names.
        files.sort();
        out += files;
    }
    return out;
}

Result write(const QString& programFolder, const QString& destinationFolder, const QDateTime& when)
{
    const QString folder = withSeparator(programFolder);
    const QString destination = withSeparator(destinationFolder);
    Result result;
    result.path = destination + archiveName(when);
    const QFileInfo finalInfo(result.path);
    // A name already taken is refused before any work is done. The rename at the end checks again.
    if (finalInfo.exists() || finalInfo.isSymLink()) {
        result.status = Status::Exists;
        result.detail = archiveName(when);
        return result;
    }

    // mkostemp fills in the X's and creates a new file next to the destination, so the final
    // rename stays on one file system.
    QByteArray tempName = QFile::encodeName(result.path + QStringLiteral(".XXXXXX"));
    const int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0) {
        result.status = statusOf(errno);
        result.detail = systemText(errno);
        return result;
    }
    const QString tempPath = QFile::decodeName(tempName);
    bool keepTemp = false;
    // Deletes the temporary file on every return after this point, until keepTemp is set once the
    // rename succeeds.
    const auto cleanup = qScopeGuard([&] {
        if (!keepTemp) ::unlink(tempName.constData());
    });
    auto fail = [&result](Status status, const QString& detail) {
        result.status = status;
        result.detail = detail;
        return result;
    };

    const QStringList files = dataFiles(folder);
    QMap<QString, QByteArray> written;
    {
        ArchiveWriter w;
        archive_write_set_format_zip(w.a);
        archive_write_zip_set_compression_deflate(w.a);
        // From here on, each failure path closes fd itself before returning.
        if (archive_write_open_fd(w.a, fd) != ARCHIVE_OK) {
            ::close(fd);
            const WriteFailure f = writerFailure(w.a);
            return fail(f.status, f.detail);
        }
        FileCopier copier(w.a, folder);
        std::optional<WriteFailure> failure;
        QByteArray manifest;
        for (const QString& relative : files) {
            const auto sum = copier.copy(relative, failure);
            if (!sum) {
                // archive_write_fail marks the writer as failed, so freeing it does not try to
                // finish the zip.
                archive_write_fail(w.a);
                ::close(fd);
                return fail(failure->status, failure->detail);
            }
            written.insert(relative, *sum);
            // The manifest line uses the same layout that parseManifest checks when reading.
            manifest += *sum + "  " + relative.toUtf8() + '\n';
        }
        // The manifest entry is written after every data entry.
        if (!copier.addBytes(kManifestName, manifest, failure)) {
            archive_write_fail(w.a);
            ::close(fd);
            return fail(failure->status, failure->detail);
        }
        if (archive_write_close(w.a) != ARCHIVE_OK) {
            ::close(fd);
            const WriteFailure f = writerFailure(w.a);
            return fail(f.status, f.detail);
        }
    }
    // The last bytes may meet a full disk only as they are flushed.
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(statusOf(error), systemText(error));
    }
    // A close interrupted by a signal is treated as done.
    if (::close(fd) != 0 && errno != EINTR) return fail(statusOf(errno), systemText(errno));

    // The whole temporary file is read back without extracting. The checksums must equal exactly
    // the set that was written, so a missing, extra or changed entry gives Mismatch.
    const Contents back = read(tempPath);
    if (back.fault != Fault::None || back.checksums != written)
        return fail(Status::Mismatch, back.detail.isEmpty() ? archiveName(when) : back.detail);

    // A file that appeared at the name since the check above gives Exists, and the temporary file
    // is then removed by the guard.
    if (const int error = renameNoReplace(tempPath, result.path)) {
        if (error == EEXIST) return fail(Status::Exists, archiveName(when));
        return fail(statusOf(error), systemText(error));
    }
    keepTemp = true;
    syncFolder(destination);
    result.status = Status::Done;
    // Counts data files only, not the manifest.
    result.files = static_cast<int>(files.size());
    return result;
}

Contents read(const QString& path, const QString& extractTo)
{
    Contents out;
    // Every fault clears the checksums, so a failed read reports no checksums at all.
    auto fault = [&out](Fault f, const QString& detail) {
        out.fault = f;
        out.detail = detail;
        out.checksums.clear();
        return out;
    };
    ArchiveReader r;
    // The central directory is read first: an archive cut short lacks it.
    archive_read_support_format_zip_seekable(r.a);
    if (archive_read_open_filename(r.a, QFile::encodeName(path).constData(), 1 << 16) != ARCHIVE_OK)
        return fault(Fault::Unreadable, QString::fromLocal8Bit(archive_error_string(r.a)));

    std::optional<QByteArray> manifest;
    QMap<QString, QByteArray> sums;
    QByteArray buffer(kChunk, Qt::Uninitialized);
    archive_entry* entry = nullptr;
    for (;;) {
        const int rc = archive_read_next_header(r.a, &entry);
        if (rc == ARCHIVE_EOF) break;
        if (rc != ARCHIVE_OK)
            return fault(Fault::Unreadable, QString::fromLocal8Bit(archive_error_string(r.a)));
        const char* utf8 = archive_entry_pathname_utf8(entry);
        const QString name = utf8 ? QString::fromUtf8(utf8) : QString();
        const bool isManifest = name == kManifestName;
        // An entry with a name that is neither the manifest nor a data name stops the read before
        // anything of it is written.
        if (!isManifest && !isDataName(name)) return fault(Fault::ForeignName, name);
        if (archive_entry_filetype(entry) != AE_IFREG || archive_entry_symlink(entry) ||
            archive_entry_hardlink(entry))
            return fault(Fault::NotAFile, name);
        // A second entry with the same name, or a second manifest, is refused.
        if (sums.contains(name) || (isManifest && manifest)) return fault(Fault::Duplicate, name);

        int outFd = -1;
        // Only data entries are extracted, and only when extractTo is given. write's check passes
        // no extractTo and only hashes.
        if (!isManifest && !extractTo.isEmpty()) {
            const QString target = extractTo + name;
            if (!QDir().mkpath(QFileInfo(target).path())) return fault(Fault::Unextractable, name);
            do {
                // O_CREAT|O_EXCL|O_NOFOLLOW never overwrites or follows anything already at the
                // target. The staging folder starts out empty.
                outFd = ::open(QFile::encodeName(target).constData(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            } while (outFd < 0 && errno == EINTR);
            if (outFd < 0) return fault(Fault::Unextractable, systemText(errno));
        }
        const auto closer = qScopeGuard([outFd] {
            if (outFd >= 0) ::close(outFd);
        });
        QCryptographicHash hash(QCryptographicHash::Sha256);
        QByteArray manifestText;
        for (;;) {
            const la_ssize_t n = archive_read_data(r.a, buffer.data(), static_cast<size_t>(buffer.size()));
            if (n == 0) break;
            if (n < 0) return fault(Fault::Unreadable, QString::fromLocal8Bit(archive_error_string(r.a)));
            if (isManifest) {
                // The manifest is kept in memory, so its size is capped at kManifestLimit.
                if (manifestText.size() + n > kManifestLimit) return fault(Fault::BadManifest, name);
                manifestText.append(buffer.constData(), n);
                continue;
            }
            hash.addData(QByteArrayView(buffer.constData(), n));
            // Repeats until the whole chunk is written, to handle short writes. A write of 0 is
            // reported as EIO.
            for (la_ssize_t done = 0; outFd >= 0 && done < n;) {
                const ssize_t w = ::write(outFd, buffer.constData() + done, static_cast<size_t>(n - done));
                if (w < 0 && errno == EINTR) continue;
                if (w <= 0) return fault(Fault::Unextractable, systemText(w < 0 ? errno : EIO));
                done += w;
            }
        }
        if (outFd >= 0) {
            if (archive_entry_mtime_is_set(entry)) {
                // Restores the archived modification time and leaves the access time as it is
                // (UTIME_OMIT).
                const struct timespec times[2] = {{0, UTIME_OMIT}, {archive_entry_mtime(entry), 0}};
                ::futimens(outFd, times);
            }
            // Each extracted file is flushed before restore moves anything into place.
            if (::fsync(outFd) != 0) return fault(Fault::Unextractable, systemText(errno));
        }
        if (isManifest)
            manifest = manifestText;
        else
            sums.insert(name, hash.result().toHex());
    }
    if (!manifest) return fault(Fault::NoManifest, QString());
    const auto listed = parseManifest(*manifest);
    if (!listed) return fault(Fault::BadManifest, kManifestName);
    // Every listed name must have an entry with the same checksum. A listed name with no entry
    // gets an empty value from sums and so a Mismatch.
    for (auto it = listed->cbegin(); it != listed->cend(); ++it) {
        if (!isDataName(it.key())) return fault(Fault::ForeignName, it.key());
        if (sums.value(it.key()) != it.value()) return fault(Fault::Mismatch, it.key());
    }
    // In the other direction, every entry must appear in the manifest.
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        if (!listed->contains(it.key())) return fault(Fault::Mismatch, it.key());
    }
    out.checksums = sums;
    return out;
}

RestoreResult restore(const QString& programFolder, const QString& archivePath, const QDateTime& when)
{
    const QString folder = withSeparator(programFolder);
    RestoreResult result;
    // The exclusive hold lasts until the function returns. If another holder exists, nothing is
    // touched and the result is InUse.
    const presence::Exclusive exclusive(folder);
    if (!exclusive.held()) {
        result.status = RestoreStatus::InUse;
        return result;
    }

    // Written out beside the data, on the same file system, so that putting
    // it in place is a rename.
    const QString staging =
        folder + QStringLiteral(".ripristino-%1/").arg(when.toString(QStringLiteral("yyyyMMdd-HHmmss")));
    if (QFileInfo::exists(staging) || !QDir().mkdir(staging)) {
        result.detail = staging;
        return result;
    }
    // The staging folder is removed on every return. After a restore it holds only what was not
    // moved out of it.
    const auto dropStaging = qScopeGuard([&] { removeTree(staging); });
    const Contents contents = read(archivePath, staging);
    if (contents.fault != Fault::None) {
        // Unextractable is a local write failure. Every other fault means the archive itself was
        // refused.
        result.status =
            contents.fault == Fault::Unextractable ? RestoreStatus::Failed : RestoreStatus::Refused;
        result.fault = contents.fault;
        result.detail = contents.detail;
        return result;
    }

    const QString aside = folder + asideFolderName(when) + QLatin1Char('/');
    // The aside folder is created before anything is moved, so a failure here leaves the folder
    // unchanged.
    if (QFileInfo::exists(aside) || !QDir().mkdir(aside)) {
        result.detail = aside;
        return result;
    }

    // What stands in the folder under a data name, of whatever kind, goes
    // aside: afterwards the folder holds exactly the copy's data.
    QStringList current;
    // Collects entries of every type (files, links, folders) whose names are data names, including
    // the attachments folder itself.
    for (const QString& name : QDir(folder).entryList(
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        if (isTopLevelDataName(name) || name == attachments::kFolderName) current.append(name);
    }
    QStringList restored;
    // The staged top-level entries: the archive files, settings and password file, plus the
    // attachments folder as a whole.
    for (const QString& name :
         QDir(staging).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        restored.append(name);

    QStringList movedAside, movedIn;
    // Moves the entries back in two stages: first the moved-in entries return to staging, then the
    // moved-aside entries return to the folder.
    auto undo = [&] {
        for (const QString& name : movedIn)
            ::rename(QFile::encodeName(folder + name).constData(),
                     QFile::encodeName(staging + name).constData());
        for (const QString& name : movedAside)
            ::rename(QFile::encodeName(aside + name).constData(),
                     QFile::encodeName(folder + name).constData());
    };
    // Moving everything aside first frees every data name, so the renames below do not replace
    // anything.
    for (const QString& name : current) {
        if (::rename(QFile::encodeName(folder + name).constData(),
                     QFile::encodeName(aside + name).constData()) != 0) {
            result.detail = QStringLiteral("%1: %2").arg(name, systemText(errno));
            undo();
            // rmdir only succeeds on an empty folder, so the aside folder stays if undo could not
            // move everything back.
            QDir().rmdir(aside);
            return result;
        }
        movedAside.append(name);
    }
    for (const QString& name : restored) {
        if (::rename(QFile::encodeName(staging + name).constData(),
                     QFile::encodeName(folder + name).constData()) != 0) {
            result.detail = QStringLiteral("%1: %2").arg(name, systemText(errno));
            undo();
            QDir().rmdir(aside);
            return result;
        }
        movedIn.append(name);
    }
    syncFolder(folder);
    syncFolder(aside);
    result.status = RestoreStatus::Restored;
    result.asideFolder = aside;
    // Counts the data entries that were restored; the manifest is not included.
    result.files = static_cast<int>(contents.checksums.size());
    return result;
}

} // namespace backup
