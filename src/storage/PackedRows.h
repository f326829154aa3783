#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// Rows of short texts (at most 250 bytes each, the widest field of a record)
// as a grid keeps the cards it shows: packed row after row into large blocks
// that never move, each text after a byte that holds its length. A text that
// equals one of the last few texts kept whole in its column is held as a
// reference to that one instead, so that the values a column repeats (an
// office, an operator, a category) cost six bytes a row rather than their
// length. A column whose texts seldom repeat stops being compared for a
// while, so that it costs no more time than it saves. A row costs about its
// texts and eight bytes for its start.
class PackedRows final {
public:
    explicit PackedRows(int fields = 0);

    int fields() const { return m_fields; }
    std::size_t rowCount() const { return m_start.size(); }

    // A new row, its texts then added one per field, in field order.
    void beginRow();
    void add(const char* text, int size);

    // The text of `field` in `row`. Reading a row's fields in order is
    // cheapest: each read goes on from the one before.
    QByteArrayView cell(std::size_t row, int field) const;

    // Calls `take(QByteArrayView)` with each text of `row`, in field order:
    // the cheapest way through a whole row.
    template <class Take> void forEachCell(std::size_t row, Take&& take) const
    {
        const unsigned char* p = at(m_start[row]);
        for (int f = 0; f < m_fields; ++f) {
            const unsigned char* text = p;
            if (*p == kReference) {
                text = at(referenced(p));
                p += kReferenceSize;
            } else {
                p += 1 + *p;
            }
            take(QByteArrayView(reinterpret_cast<const char*>(text + 1), *text));
        }
    }

    // Bytes held for the texts and the row starts.
    qsizetype memoryUsed() const;

    static constexpr int kLongestText = 250;

private:
    // The length byte of a reference, followed by the five-byte position of
    // the text it stands for (its length byte).
    static constexpr unsigned char kReference = 0xFF;
    static constexpr int kReferenceSize = 6;
    static constexpr int kBlockBits = 20;
    static constexpr qsizetype kBlockSize = qsizetype(1) << kBlockBits;

    static std::int64_t referenced(const unsigned char* reference)
    {
        std::int64_t position = 0;
        for (int i = 0; i < 5; ++i)
            position |= std::int64_t(reference[1 + i]) << (8 * i);
        return position;
    }
    const unsigned char* at(std::int64_t position) const
    {
        return m_blocks[static_cast<std::size_t>(position >> kBlockBits)].get() + (position & (kBlockSize - 1));
    }

    static constexpr int kRecent = 4;
    // Every kTrial comparisons a column is judged: with fewer than kWorthIt
    // hits among them it is not compared again for the next kRest rows.
    static constexpr int kTrial = 64;
    static constexpr int kWorthIt = 8;
    static constexpr std::size_t kRest = 4096;

    // Per field, where its last texts kept whole are, for the references.
    struct Column {
        std::array<std::int64_t, kRecent> recent;
        int next = 0;
        int tries = 0;
        int hits = 0;
        std::size_t restUntil = 0; // the row from which it is compared again
    };

    int m_fields = 0;
    std::vector<std::unique_ptr<unsigned char[]>> m_blocks;
    qsizetype m_blockUsed = 0;         // in the last block
    std::vector<std::int64_t> m_start; // block index times the block size, plus the offset
    std::vector<Column> m_columns;
    int m_addField = 0; // the field the next add() fills

    // Where the last read ended, so that the next field of the row goes on from there.
    mutable std::size_t m_readRow = SIZE_MAX;
    mutable int m_readField = 0;
    mutable const unsigned char* m_readAt = nullptr;
};
