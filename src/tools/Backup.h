#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

// Backup copies of a program folder's data: every archive and register year,
// the settings file, the password file and the attachments folder with all it
// holds, packed into one zip archive together with a manifest of the SHA-256
// checksum of every file. The manifest has the form sha256sum reads and
// writes ("<64 hex digits>  <name>" a line), so that a copy can also be
// checked without the program.
//
// A copy is written under a temporary name beside its final one, read back and
// checked against the checksums of what was copied, and only then given its
// final name; a failure at any step removes what was written. Archive files
// are copied under their shared lock (ArchiveFile::ReadLock), so that a card
// that another copy of the program saves meanwhile is either wholly in the
// copy or wholly out of it.
//
// A restore takes a copy only when it is whole and one of ours, and only when
// no other copy of the program works in the folder; it moves the data it
// replaces into a dated folder first, so that it can be undone.
namespace backup {

// The manifest's name inside the archive.
inline const QString kManifestName = QStringLiteral("Fascivo.sha256");

// "Fascivo-YYYY-MM-DD-HHMM.zip" for the moment `when`.
QString archiveName(const QDateTime& when);
// The folder, inside the program folder, that a restore at `when` moves the
// replaced data into: "Prima-del-ripristino-YYYY-MM-DD-HHMMSS".
QString asideFolderName(const QDateTime& when);

// True for a name, relative to the program folder with "/" between folders,
// that belongs to the data a copy holds: an archive or register year, the
// settings file, the password file, or a file at any depth of the attachments
// folder. Every part must be a plain name: nothing absolute, no "." or "..".
bool isDataName(const QString& relative);

// The data files that stand in `programFolder` now, as relative names in
// name order: plain files only, links and other kinds of file are left out.
QStringList dataFiles(const QString& programFolder);

enum class Status {
    Done,
    Exists,           // a file of the final name already stands in the destination
    NoSpace,          // the destination ran out of space
    Unwritable,       // the destination may not be written
    SourceUnreadable, // a data file could not be read; `detail` names it
    Mismatch,         // the written copy did not read back as it was written
    Failed,           // anything else; `detail` says what
};

struct Result {
    Status status = Status::Failed;
    QString path;   // the copy under its final name (when Done) or the name it would have had
    QString detail; // a file name or the system's reason, for the message
    int files = 0;  // data files in the copy
};

// Writes a copy of the data of `programFolder` into `destinationFolder`, named
// by archiveName(when).
Result write(const QString& programFolder, const QString& destinationFolder, const QDateTime& when);

// What is wrong with an archive offered for a restore.
enum class Fault {
    None,
    Unreadable,    // not a zip archive, or damaged or cut short; `detail` is the library's reason
    NoManifest,    // not a copy made by the program
    BadManifest,   // a manifest line that cannot be read, or a name listed twice
    ForeignName,   // a name outside the data set: absolute, with "..", or not ours
    NotAFile,      // a link, folder or other kind of entry
    Duplicate,     // two entries of one name
    Mismatch,      // a checksum that differs, or a file the manifest and the archive do not both hold
    Unextractable, // a file could not be written out; `detail` is the system's reason
};

struct Contents {
    Fault fault = Fault::None;
    QString detail;
    QMap<QString, QByteArray> checksums; // of every data file in the archive, as hex
};

// Reads the archive `path` whole and checks it: a manifest, every name in the
// data set, plain files only, every checksum matching. With `extractTo` (a
// folder, with trailing separator) each file is also written out beneath it,
// flushed to disk; what was written is left for the caller to remove when the
// archive turns out to be faulty.
Contents read(const QString& path, const QString& extractTo = QString());

enum class RestoreStatus {
    Restored,
    InUse,   // another copy of the program works in the folder; nothing was done
    Refused, // the archive is damaged or not ours (`fault`); nothing was changed
    Failed,  // the data could not be put in place; `detail` says why, and what was moved is back
};

struct RestoreResult {
    RestoreStatus status = RestoreStatus::Failed;
    Fault fault = Fault::None;
    QString detail;
    QString asideFolder; // where the replaced data went (Restored only), with trailing separator
    int files = 0;
};

// Restores the data of `programFolder` from the archive `archivePath`: checks
// it whole while writing it out into a hidden folder beside the data, then
// moves every data file and the attachments folder now in place into
// asideFolderName(when), and puts the restored ones in their place. The
// folder is held exclusively throughout (presence::Exclusive).
RestoreResult restore(const QString& programFolder, const QString& archivePath, const QDateTime& when);

} // namespace backup
