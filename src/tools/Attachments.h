#pragma once

#include <QString>
#include <QStringView>

// The attachments folder: one flat folder in the program folder holding the
// files attached to the cards of every archive, each under its own name. A
// card stores only the name; the folder is never cleaned.
namespace attachments {

inline const QString kFolderName = QStringLiteral("Documenti_Allegati");

// The widest name a card can hold.
constexpr int kMaxNameLength = 250;

// The attachments folder of the program folder `programFolder` (which ends in
// a separator), with its trailing separator.
QString folderPath(const QString& programFolder);

// True when `name` names a file inside the attachments folder and nothing
// else: not empty, not "." or "..", no folder separator of any system and no
// control character. Names read from a card are checked before they are used,
// since an archive file may have been written by anyone.
bool isPlainFileName(QStringView name);

// True when `name` is a plain file name that a card can store as it is: at
// most kMaxNameLength characters, each of them in the archives' code page.
bool isStorableName(QStringView name);

enum class CopyOutcome {
    Copied,
    SourceUnreadable,      // the chosen file cannot be opened or read
    DestinationUnwritable, // the copy cannot be written into the folder
};

// Makes the folder `folder` with any missing parents, unless it exists.
bool ensureFolder(const QString& folder);

// Copies `source` to `destination`, replacing a file already there. The copy
// is written beside the destination and put in its place only once complete,
// so that a failure leaves an existing file as it was. A destination that is
// a symbolic link is refused.
CopyOutcome copyReplacing(const QString& source, const QString& destination);

// True when the two paths name the same existing file.
bool sameFile(const QString& a, const QString& b);

} // namespace attachments
