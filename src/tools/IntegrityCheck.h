#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

// A check of every archive file of a program folder and of its attachments
// folder, for damage the screens would pass over in silence: an incomplete
// last record, length bytes that overrun their field, bytes the code page
// leaves undefined, dates that do not convert, protocol numbers given twice or
// skipped, and attachments that are missing or that no card names. The check
// only reads; cutting a damaged tail is the one repair, and it is a separate
// step the user asks for.
namespace integrity {

// A fault inside one field of one card.
struct FieldFault {
    std::int64_t position = 0; // of the card, from 1
    QString control;           // the field, by the control that shows it
    QString caption;           // the field as the user knows it
    QString detail;            // the length byte, the undefined bytes or the date, as text
};

struct DuplicateNumber {
    std::int64_t number = 0;
    QList<std::int64_t> positions; // of the cards that carry it, from 1
};

// Numbers first to last, both included, that no card carries.
struct NumberGap {
    std::int64_t first = 0;
    std::int64_t last = 0;
};

struct ArchiveReport {
    QString fileName;
    QString path;
    int recordSize = 0;
    bool yearly = false; // a register year: its protocol numbers are checked
    QString error;       // the file could not be read; nothing else is known then
    std::int64_t cards = 0;
    std::int64_t tailBytes = 0; // after the last whole record, not counted as a card
    QList<FieldFault> lengthBeyondWidth;
    QList<FieldFault> undefinedBytes;
    QList<FieldFault> badDates;
    QList<DuplicateNumber> duplicates;
    QList<NumberGap> gaps;

    int faultCount() const;
};

// A card's attachment name that no file in the attachments folder answers.
struct MissingAttachment {
    QString fileName;          // of the archive
    std::int64_t position = 0; // of the card, from 1
    QString control;
    QString caption;
    QString name;
};

struct Report {
    QList<ArchiveReport> archives; // deeds, documents, then the register years in order
    QList<MissingAttachment> missingAttachments;
    // In the attachments folder, named by no card, in name order; left empty
    // when an archive could not be read, since its cards may name them.
    QStringList orphanFiles;

    int faultCount() const;
    bool clean() const { return faultCount() == 0; }
};

// Checks the archives of `programFolder`. Files that do not exist are not
// created and are not faults.
Report check(const QString& programFolder);

// The report as lines of text for the screen and the printer.
QStringList lines(const Report& report);

// The name under which cutTail keeps the cut bytes of `path`.
QString tailCopyPath(const QString& path, const QDateTime& when);

enum class CutOutcome {
    Cut,     // the tail is gone, and its bytes are kept beside the file
    Changed, // the tail is no longer the one reported; nothing was done
    Failed,  // the copy or the cut could not be made; see `error`
};

struct CutResult {
    CutOutcome outcome = CutOutcome::Failed;
    QString copyPath; // where the cut bytes are kept
    QString error;
};

// Cuts the incomplete tail of the archive `path`, once its bytes are kept in
// tailCopyPath(path, when). Works under the archive's write lock, so that no
// other copy of the program appends meanwhile, and only while the tail is
// still `expectedLength` bytes long: a file that changed since it was checked
// is left alone.
CutResult cutTail(const QString& path, int recordSize, std::int64_t expectedLength, const QDateTime& when);

} // namespace integrity
