/*
 * Builds search filters over raw card records, collects the list line of each card a filter
 * accepts, finds a card again from its list line and position, and runs the wrapping quick find
 * over list lines. CardFilter and PendingFilter turn field names into offsets and widths once, at
 * construction, so that accepts() only reads bytes at fixed places in a record; either one's
 * accepts can be passed to collectLines as its callable.
 */
#include "CardSearch.h"

#include "storage/ArchiveFile.h"
#include "storage/FieldCodec.h"
#include "storage/ParallelScan.h"

#include <algorithm>

namespace {

// The significant bytes of a field, untrimmed; a damaged length byte reads as the width.
inline qsizetype fieldLength(const char* src, int width)
{
    // Byte 0 of a field holds its length and the text follows from byte 1; a length byte of 200 in
    // a field 40 wide gives 40.
    return std::min<int>(static_cast<unsigned char>(src[0]), width);
}

} // namespace

CardFilter::CardFilter(const RecordLayout& layout, const QList<FieldFilter>& filters)
{
    for (const FieldFilter& f : filters) {
        if (field::trimmedView(f.text).isEmpty()) continue;
        const int index = layout.indexOf(f.control);
        if (index < 0) continue;
        // m_filled counts a term even when foldedKey yields nothing; such a term makes accepts()
        // reject every card.
        ++m_filled;
        m_terms.append(Term{layout.offset(index), layout.field(index).width, lines::foldedKey(f.text)});
    }
}

bool CardFilter::accepts(const char* record) const
{
    for (const Term& t : m_terms) {
        if (!t.needle) return false;
        const char* src = record + t.offset;
        if (!lines::containsFolded(src + 1, fieldLength(src, t.width), *t.needle)) return false;
    }
    return true;
}

PendingFilter::PendingFilter(const RecordLayout& layout, const QString& flagControl)
{
    const int index = layout.indexOf(flagControl);
    m_offset = layout.offset(index);
    m_width = layout.field(index).width;
}

bool PendingFilter::accepts(const char* record) const
{
    return field::load(record + m_offset, m_width) == field::kYes;
}

void collectLines(ArchiveFile& file, const LineFormat& format, const std::function<bool(const char*)>& accept,
                  std::vector<ListEntry>& out, Job* job)
{
    file.rewind();
    // The lines are built on a thread of their own while the next records are read.
    scanAlongside(file, job, [&](const char* record, std::int64_t position) {
        if (accept(record)) out.push_back(ListEntry{format.build(record), position});
    });
}

std::optional<LocatedCard> locateCard(ArchiveFile& file, const LineFormat& format, const QByteArray& line,
                                      std::int64_t position)
{
    const QByteArray wanted = lines::trimmed(line);
    QByteArray record;
    // A position outside 1..count skips the direct read and goes straight to the full scan.
    if (position >= 1 && position <= file.count()) {
        file.readAt(position - 1, record);
        if (lines::trimmed(format.build(record.constData())) == wanted) return LocatedCard{record, position};
    }
    std::optional<LocatedCard> found;
    file.rewind();
    while (!file.atEnd()) {
        file.readNext(record);
        // No early exit: a later card with the same line replaces an earlier one.
        if (lines::trimmed(format.build(record.constData())) == wanted)
            found = LocatedCard{record, file.currentIndex()};
    }
    return found;
}

int quickFind(int count, const std::function<const QByteArray&(int)>& lineAt, int selected,
              const QString& typed, QString& lastKey)
{
    const QString key = field::asciiLower(typed);
    const bool sameKey = key == lastKey;
    lastKey = key;
    const std::optional<QByteArray> needle = lines::foldedKey(key);
    if (count <= 0 || !needle || needle->isEmpty()) return -1;
    auto holds = [&](int row) {
        const QByteArray& line = lineAt(row);
        return lines::containsFolded(line.constData(), line.size(), *needle);
    };
    // Same key: with count 5 and selected 2 the rows tried are 3, 4, 0, 1 and then 2 itself, and a
    // selected value of 7 is clamped to 4 first. New key: row 0 is tried, then 1, 2, 3, 4 and 0
    // again.
    const int start = sameKey ? std::clamp(selected, 0, count - 1) : 0;
    if (!sameKey && holds(start)) return start;
    int row = start;
    do {
        row = (row + 1) % count;
        if (holds(row)) return row;
    } while (row != start);
    return -1;
}
