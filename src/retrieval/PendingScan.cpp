/*
 * Walks the archive with one reused Record buffer and collects, through the file's current index,
 * the positions of cards whose flag field equals field::kYes.
 */
#include "PendingScan.h"

#include "storage/ArchiveFile.h"
#include "storage/FieldCodec.h"
#include "storage/StorageError.h"

QList<std::int64_t> scanPending(const QString& path, const RecordLayout& layout, const QString& flagControl)
{
    QList<std::int64_t> found;
    const int flagField = layout.indexOf(flagControl);
    ArchiveFile file;
    try {
        file.open(path, layout.recordSize());
        Record record(layout);
        while (!file.atEnd()) {
            file.readNext(record.bytes());
            if (record.text(flagField) == field::kYes)
                found.append(file.currentIndex());
        }
        file.close();
    } catch (const StorageError&) {
        // The list opens with the cards found so far.
    }
    // Also reached after a StorageError, so a failed open returns an empty list.
    return found;
}
