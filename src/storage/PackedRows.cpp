/*
 * Packs each row's texts into 1 MiB blocks (1 << 20 bytes) as a length byte followed by the bytes,
 * or as a six-byte reference to an earlier identical text of the same column. A position is the
 * block index times the block size plus the offset, and at() turns it back into a pointer. cell()
 * remembers where its last read ended, so the next field of the same row is found from there.
 */
#include "PackedRows.h"

#include <cstring>

PackedRows::PackedRows(int fields) : m_fields(fields), m_columns(static_cast<std::size_t>(fields))
{
    for (Column& column : m_columns)
        column.recent.fill(-1);
}

// The worst case for a row is one length byte plus 250 bytes per field: with 10 fields that is
// 2510 bytes, and a fresh block is taken whenever fewer remain, so add() never has to check space.
void PackedRows::beginRow()
{
    // A whole row always fits in the rest of its block.
    const qsizetype longest = qsizetype(m_fields) * (1 + kLongestText);
    if (m_blocks.empty() || kBlockSize - m_blockUsed < longest) {
        m_blocks.push_back(std::make_unique_for_overwrite<unsigned char[]>(kBlockSize));
        m_blockUsed = 0;
    }
    m_start.push_back(std::int64_t(m_blocks.size() - 1) * kBlockSize + m_blockUsed);
    m_addField = 0;
    // Clearing the read cache makes the next cell() start from a row's start.
    m_readRow = SIZE_MAX;
}

void PackedRows::add(const char* text, int size)
{
    Q_ASSERT(size >= 0 && size <= kLongestText);
    const std::int64_t here = std::int64_t(m_blocks.size() - 1) * kBlockSize + m_blockUsed;
    const int field = m_addField++;
    unsigned char* out = m_blocks.back().get() + m_blockUsed;
    // A text of 5 bytes or fewer costs at most 6 bytes whole, so only longer texts are worth a
    // reference. Because texts are at most 250 bytes, a length byte can never equal kReference
    // (0xFF).
    if (size > kReferenceSize - 1 && field < m_fields) {
        Column& column = m_columns[static_cast<std::size_t>(field)];
        const std::size_t row = m_start.size() - 1;
        if (row >= column.restUntil) {
            bool hit = false;
            for (const std::int64_t position : column.recent) {
                if (position < 0) continue;
                const unsigned char* kept = at(position);
                if (*kept != size || std::memcmp(kept + 1, text, static_cast<std::size_t>(size)) != 0) continue;
                out[0] = kReference;
                // The position goes into five little-endian bytes, and referenced() reads them
                // back.
                for (int i = 0; i < 5; ++i)
                    out[1 + i] = static_cast<unsigned char>(position >> (8 * i));
                m_blockUsed += kReferenceSize;
                hit = true;
                break;
            }
            column.hits += hit;
            // Every 64 tries the column is judged. If row 1000 ends a trial with fewer than 8
            // hits, the column is compared again only from row 5096, and its recent positions are
            // forgotten.
            if (++column.tries == kTrial) {
                if (column.hits < kWorthIt) {
                    column.restUntil = row + kRest;
                    column.recent.fill(-1);
                }
                column.tries = 0;
                column.hits = 0;
            }
            if (hit) return;
            if (row >= column.restUntil) {
                // Only texts written whole are recorded, so a reference always points at a whole
                // text. The four slots form a ring, and the oldest is overwritten.
                column.recent[static_cast<std::size_t>(column.next)] = here;
                column.next = (column.next + 1) % kRecent;
            }
        }
    }
    out[0] = static_cast<unsigned char>(size);
    std::memcpy(out + 1, text, static_cast<std::size_t>(size));
    m_blockUsed += 1 + size;
}

QByteArrayView PackedRows::cell(std::size_t row, int field) const
{
    const unsigned char* p;
    int f;
    if (row == m_readRow && field >= m_readField) {
        p = m_readAt;
        f = m_readField;
    } else {
        p = at(m_start[row]);
        f = 0;
    }
    for (; f < field; ++f)
        p += *p == kReference ? kReferenceSize : 1 + *p;
    m_readRow = row;
    m_readField = f;
    m_readAt = p;
    if (*p == kReference) p = at(referenced(p));
    return QByteArrayView(reinterpret_cast<const char*>(p + 1), *p);
}

qsizetype PackedRows::memoryUsed() const
{
    // Counts every block whole, even the partly used last one, and the capacity of the start list
    // rather than its size.
    return qsizetype(m_blocks.size()) * kBlockSize + qsizetype(m_start.capacity() * sizeof(std::int64_t));
}
