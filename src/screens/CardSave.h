#pragma once

#include "storage/RecordLayout.h"

#include <QByteArray>
#include <QString>

class ArchiveFile;

// Writing the card of a record screen into an archive that other copies of the
// program may be writing at the same moment. Each call checks what the file
// holds and writes under the archive's write lock, so that no other copy can
// write in between. Nothing here asks the user: a check that fails comes back
// as an outcome with nothing written and the lock released; the screen asks,
// and calls again with the answer.
//
// File failures throw StorageError, as ArchiveFile does.
namespace cardsave {

// The register's protocol number, for the calls that store one.
struct Numbering {
    int field = -1;   // the number's field in the layout; -1: the archive has no numbering
    QString proposed; // the number New proposed for this card; empty when it proposed none
    qint64 first = 1; // the first number of the sequence
    bool withYear = false;
    int year = 0;
    bool acceptTaken = false; // the user agreed to store a number that another card holds
};

enum class Outcome {
    Written,       // the card is in the file
    NumberTaken,   // another card of the file holds the number typed; nothing written
    StoredChanged, // the card in the file is no longer the one the screen loaded; nothing written
};

struct Result {
    Outcome outcome = Outcome::Written;
    qint64 index = -1; // Written: the record index the card went to
    QString number;    // with numbering: the number stored (Written) or the number found (NumberTaken)
    QByteArray stored; // StoredChanged: the card as the file holds it now
};

// Appends `record` to the open `file`. A number that is still the one New
// proposed is replaced by the number that follows the cards in the file at
// this moment (first number plus count), so that copies saving together never
// give one number twice and skip none; a number that a card typed by hand
// already holds is passed over. `record` then holds the number given. Any other number is
// kept, and is refused (NumberTaken) when another card already holds it,
// unless the numbering accepts that.
Result insert(ArchiveFile& file, Record& record, const Numbering& numbering = {});

// Overwrites record `k` of the open `file` with `record`, provided that the
// file still holds there the card that the screen loaded (`loaded`, compared
// by content); otherwise StoredChanged and the stored card. An empty `loaded`
// overwrites whatever is there. A number changed from the loaded one is
// refused as in insert() when another card holds it.
Result update(ArchiveFile& file, qint64 k, const Record& record, const QByteArray& loaded,
              const Numbering& numbering = {});

// True when both records hold the same text in every field. The bytes after
// each text are not significant and are not compared.
bool sameContent(const RecordLayout& layout, const QByteArray& a, const QByteArray& b);

// The index of the first record of `file` (of `layout`) whose field `field` holds `number`
// (both trimmed), leaving out record `except`; -1 when there is none.
qint64 findNumber(ArchiveFile& file, const RecordLayout& layout, int field, const QString& number,
                  qint64 except = -1);

} // namespace cardsave
