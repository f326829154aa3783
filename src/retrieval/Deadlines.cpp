/*
 * Scans the deeds file and the documents file once each and gathers three kinds of deadline: deeds
 * whose expiry date falls in a window, deeds flagged to register and documents flagged to
 * complete. FieldAt fixes where each field sits before the scan, readAll passes every record to a
 * visitor while the file is read, and Collector turns a record into a Deadline, routing it by
 * whether its date converts. The gathered lists are sorted afterwards; expiringDeedsCount reads
 * the deeds the same way to count expiring ones only.
 */
#include "Deadlines.h"

#include "ColumnSort.h"
#include "archives/ArchiveDefinition.h"
#include "storage/ArchiveFile.h"
#include "storage/FieldCodec.h"
#include "storage/ParallelScan.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// Where a field stands in a record, and its width.
struct FieldAt {
    int offset = 0;
    int width = 0;

    explicit FieldAt(const RecordLayout& layout, const QString& control)
    {
        const int index = layout.indexOf(control);
        offset = layout.offset(index);
        width = layout.field(index).width;
    }
    QByteArrayView bytes(const char* record) const
    {
        // Byte 0 is the stored length and the text starts at byte 1; the length is cut to the
        // field's width.
        const int length = std::min<int>(static_cast<unsigned char>(record[offset]), width);
        return QByteArrayView(record + offset + 1, length);
    }
};

// The card's name: the first column of the archive's line.
FieldAt nameField(const archives::ArchiveDefinition& archive)
{
    return FieldAt(archive.layout(), archive.lineRows().front()->name());
}

// The first date column of the archive's line: the date a pending card is listed by.
QString listDateControl(const archives::ArchiveDefinition& archive)
{
    for (const archives::FieldRow* r : archive.lineRows()) {
        if (r->date) return r->name();
    }
    return {};
}

// Reads every card of `archive` and hands each record to `visit` with its position.
template <typename Visit>
void readAll(const QString& path, const archives::ArchiveDefinition& archive, Visit visit)
{
    ArchiveFile file;
    file.open(path, archive.recordSize());
    // Visited on a thread of their own while the next cards are read.
    scanAlongside(file, nullptr, visit);
    file.close();
}

class Collector {
public:
    Collector(QDate today, DeadlineList& out) : m_today(today), m_out(out) {}

    void add(Deadline::Reason reason, const archives::ArchiveDefinition& archive, const LineFormat& format,
             const FieldAt& name, const char* record, std::int64_t position, QByteArrayView dateBytes,
             const std::optional<QDate>& date)
    {
        Deadline d;
        d.reason = reason;
        d.archive = &archive;
        d.entry = ListEntry{format.build(record), position};
        d.name = field::load(record + name.offset, name.width);
        d.dateText = field::trimmed(lines::text(dateBytes.toByteArray()));
        d.date = date;
        if (date) {
            // daysTo counts calendar days: today 10/3/2024 and a date of 5/3/2024 give -5, which
            // Deadline::expired reads as past.
            d.daysLeft = m_today.daysTo(*date);
            m_out.entries.push_back(std::move(d));
        } else {
            // A card with no convertible date goes to `invalid`, with daysLeft left at 0.
            m_out.invalid.push_back(std::move(d));
        }
    }

private:
    QDate m_today;
    DeadlineList& m_out;
};

bool blank(QByteArrayView bytes)
{
    // An empty view counts as blank too, so a field whose length byte is 0 has no expiry.
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= 0x20; });
}

bool flagged(const FieldAt& flag, const char* record)
{
    return field::load(record + flag.offset, flag.width) == field::kYes;
}

} // namespace

DeadlineList collectDeadlines(const QString& deedsPath, const QString& documentsPath, QDate today,
                              const DeadlineWindow& window)
{
    DeadlineList out;
    Collector collect(today, out);

    const archives::ArchiveDefinition& deeds = archives::deeds();
    const FieldAt expiry(deeds.layout(), deeds.expiryControl());
    const FieldAt deedFlag(deeds.layout(), deeds.flagControl());
    const FieldAt signedOn(deeds.layout(), listDateControl(deeds));
    const FieldAt deedName = nameField(deeds);
    readAll(deedsPath, deeds, [&](const char* record, std::int64_t position) {
        const QByteArrayView expiryBytes = expiry.bytes(record);
        if (!blank(expiryBytes)) {
            const std::optional<QDate> date = parseCardDate(expiryBytes);
            // A blank expiry is skipped. One that fails to convert is listed as invalid whatever
            // the window, and a convertible one is listed only when the window holds it. A single
            // deed can yield both an expiry and a to-register deadline.
            if (!date || window.holds(*date))
                collect.add(Deadline::Reason::Expiry, deeds, lines::deedsLine(), deedName, record, position,
                            expiryBytes, date);
        }
        if (flagged(deedFlag, record)) {
            const QByteArrayView dateBytes = signedOn.bytes(record);
            collect.add(Deadline::Reason::ToRegister, deeds, lines::deedsLine(), deedName, record, position,
                        dateBytes, parseCardDate(dateBytes));
        }
    });

    const archives::ArchiveDefinition& documents = archives::documents();
    const FieldAt documentFlag(documents.layout(), documents.flagControl());
    const FieldAt producedOn(documents.layout(), listDateControl(documents));
    const FieldAt documentName = nameField(documents);
    readAll(documentsPath, documents, [&](const char* record, std::int64_t position) {
        if (!flagged(documentFlag, record)) return;
        const QByteArrayView dateBytes = producedOn.bytes(record);
        collect.add(Deadline::Reason::ToComplete, documents, lines::documentsLine(), documentName, record,
                    position, dateBytes, parseCardDate(dateBytes));
    });

    // Reasons are declared in listing order; within one, by date, file order kept.
    std::stable_sort(out.entries.begin(), out.entries.end(), [](const Deadline& a, const Deadline& b) {
        if (a.reason != b.reason) return a.reason < b.reason;
        // Each entry here holds a date, because Collector puts dateless ones in `invalid`.
        return *a.date < *b.date;
    });
    std::stable_sort(out.invalid.begin(), out.invalid.end(),
                     [](const Deadline& a, const Deadline& b) { return a.reason < b.reason; });
    return out;
}

int expiringDeedsCount(const QString& deedsPath, QDate today)
{
    // A glance, not an action on the archive: a missing file is no deed, and is not made.
    if (!QFileInfo::exists(deedsPath)) return 0;
    const archives::ArchiveDefinition& deeds = archives::deeds();
    const FieldAt expiry(deeds.layout(), deeds.expiryControl());
    // With today 10/3/2024 the window runs from 9/2/2024 to 9/4/2024, both ends counted.
    const DeadlineWindow window = DeadlineWindow::around(today, kReminderDays);
    int count = 0;
    readAll(deedsPath, deeds, [&](const char* record, std::int64_t) {
        // Blank and unconvertible expiry dates both parse to nothing and are not counted.
        const std::optional<QDate> date = parseCardDate(expiry.bytes(record));
        if (date && window.holds(*date)) ++count;
    });
    return count;
}

QString reminderText(int count)
{
    // Only a count of exactly 1 takes the singular; 0 gives "0 atti ...".
    if (count == 1) return QStringLiteral("1 atto in scadenza entro %1 giorni").arg(kReminderDays);
    return QStringLiteral("%1 atti in scadenza entro %2 giorni").arg(count).arg(kReminderDays);
}
