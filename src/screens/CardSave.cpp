/*
 * Saves a card into an archive file while checking its number against the other cards. insert
 * appends a new card under a write lock; it gives the next free protocol number when the card
 * still holds the proposed one, and otherwise refuses a number another card holds. update rewrites
 * the card at a position. It first refuses when the stored bytes no longer match the ones loaded,
 * then runs the same number check if the number changed. Both report the outcome, the number kept
 * and the index written through Result.
 */
#include "CardSave.h"

#include "Numbering.h"
#include "storage/ArchiveFile.h"
#include "storage/FieldCodec.h"
#include "storage/StorageError.h"

#include <QSet>

#include <algorithm>

namespace cardsave {
namespace {

// A number already held by another card stops the save unless the user agreed.
bool numberTaken(ArchiveFile& file, const RecordLayout& layout, const Numbering& numbering,
                 const QString& number, qint64 except)
{
    // No numbering field, an accepted duplicate or an empty number never counts as taken.
    if (numbering.field < 0 || numbering.acceptTaken || number.isEmpty()) return false;
    return findNumber(file, layout, numbering.field, number, except) >= 0;
}

// Every number the file's cards hold, trimmed.
QSet<QString> heldNumbers(ArchiveFile& file, const RecordLayout& layout, int field)
{
    QSet<QString> held;
    Record record(layout);
    file.rewind();
    while (!file.atEnd()) {
        // The record is refilled in place on each read; a number held by several cards enters the
        // set once.
        file.readNext(record.bytes());
        held.insert(record.text(field));
    }
    return held;
}

} // namespace

bool sameContent(const RecordLayout& layout, const QByteArray& a, const QByteArray& b)
{
    // A buffer shorter than the layout never matches, even when both are short.
    if (a.size() < layout.recordSize() || b.size() < layout.recordSize()) return false;
    for (int i = 0; i < layout.fieldCount(); ++i) {
        const int at = layout.offset(i);
        const int width = layout.field(i).width;
        // Each field starts with a length byte capped at the field's width; only that many bytes
        // after it are compared, so stale bytes past the length are ignored.
        const int la = std::min<int>(static_cast<unsigned char>(a[at]), width);
        const int lb = std::min<int>(static_cast<unsigned char>(b[at]), width);
        if (la != lb || a.mid(at + 1, la) != b.mid(at + 1, lb)) return false;
    }
    return true;
}

qint64 findNumber(ArchiveFile& file, const RecordLayout& layout, int field, const QString& number,
                  qint64 except)
{
    const QString wanted = field::trimmed(number);
    Record record(layout);
    file.rewind();
    while (!file.atEnd()) {
        file.readNext(record.bytes());
        // currentIndex is already past the record just read, so k is that record's zero-based
        // position.
        const qint64 k = file.currentIndex() - 1;
        // except lets a card being updated pass over its own stored number.
        if (k != except && record.text(field) == wanted) return k;
    }
    return -1;
}

Result insert(ArchiveFile& file, Record& record, const Numbering& numbering)
{
    Result result;
    const ArchiveFile::WriteLock lock(file);
    const qint64 n = file.count();
    if (numbering.field >= 0) {
        const QString number = record.text(numbering.field);
        const QString proposed = field::trimmed(numbering.proposed);
        // A number typed over the proposed one goes to the taken check instead of being replaced.
        if (!proposed.isEmpty() && number == proposed) {
            // The number after the cards in the file, passing over any that a
            // card typed by hand already holds: a number is given once.
            const QSet<QString> held = heldNumbers(file, record.layout(), numbering.field);
            // Counting starts at the card count: with 5 cards, k = 5 is tried first, and if that
            // number is held, k = 6 is tried next.
            qint64 k = n;
            QString given;
            do {
                given = numbering::protocolNumber(numbering.first, k++, numbering.withYear, numbering.year);
            } while (held.contains(given));
            record.setText(numbering.field, given);
        } else if (numberTaken(file, record.layout(), numbering, number, -1)) {
            result.outcome = Outcome::NumberTaken;
            result.number = number;
            return result;
        }
        result.number = record.text(numbering.field);
    }
    // The position append returns is the new card's index.
    result.index = file.append(record.bytes());
    return result;
}

Result update(ArchiveFile& file, qint64 k, const Record& record, const QByteArray& loaded,
              const Numbering& numbering)
{
    Result result;
    const ArchiveFile::WriteLock lock(file);
    const qint64 n = file.count();
    // A position past the end would leave a run of blank cards before the one written.
    if (k < 0 || k > n) throw StorageError(QStringLiteral("no card at position %1").arg(k + 1));
    const RecordLayout& layout = record.layout();
    // With nothing loaded, or at the end of the file, there is nothing to compare against, so the
    // check is skipped.
    if (k < n && !loaded.isEmpty()) {
        QByteArray stored;
        file.readAt(k, stored);
        if (!sameContent(layout, stored, loaded)) {
            result.outcome = Outcome::StoredChanged;
            // The bytes found in the file are returned with the outcome.
            result.stored = stored;
            return result;
        }
    }
    if (numbering.field >= 0) {
        const QString number = record.text(numbering.field);
        Record before(layout);
        if (!loaded.isEmpty()) before.bytes() = loaded;
        // A card keeping the number it was loaded with is not checked again, so an existing
        // duplicate can still be resaved.
        const bool changed = loaded.isEmpty() || before.text(numbering.field) != number;
        // Passing k as the exception keeps the card's own stored number from counting against it.
        if (changed && numberTaken(file, layout, numbering, number, k)) {
            result.outcome = Outcome::NumberTaken;
            result.number = number;
            return result;
        }
        result.number = number;
    }
    file.writeAt(k, record.bytes());
    result.index = k;
    return result;
}

} // namespace cardsave
