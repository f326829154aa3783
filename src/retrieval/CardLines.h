#pragma once

#include "archives/ArchiveDefinition.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstdint>
#include <optional>
#include <vector>

class Job;

// The one-line, fixed-column form of a card that the search screens, the
// pending lists and the list reports show. A line is built from the record's
// bytes: the archives hold Windows-1252, one byte a character, so columns are
// cut and padded on bytes and the text is decoded only when it is shown.
struct LinePiece {
    const char* literal = nullptr; // a literal piece, or nullptr for a field
    int field = -1;                // index of the field in the layout
    int width = 0;                 // column width; 0 for the tail that ends the line
};

class LineFormat final {
public:
    LineFormat(const RecordLayout& layout, QVector<LinePiece> pieces);

    const RecordLayout& layout() const { return *m_layout; }

    // The line of the record held in `record` (a whole record of the layout).
    QByteArray build(const char* record) const;
    QByteArray build(const Record& record) const { return build(record.bytes().constData()); }

private:
    // Each piece as building a line needs it, worked out once.
    struct Step {
        const char* literal; // or nullptr for a field
        int size;            // of the literal
        int offset;          // of the field in the record
        int fieldWidth;      // of the field
        int width;           // of the column; 0 for the tail
    };

    const RecordLayout* m_layout;
    QVector<LinePiece> m_pieces;
    std::vector<Step> m_steps;
};

namespace lines {
const LineFormat& registerLine();
const LineFormat& deedsLine();
const LineFormat& documentsLine();

// The text of a line.
QString text(const QByteArray& line);

// The line without the characters of code 32 or lower at both ends.
QByteArray trimmed(const QByteArray& line);

// Ascending list order: characters compared one by one by their UTF-16 code
// once a to z are turned into A to Z; a line that begins another comes first.
bool before(const QByteArray& a, const QByteArray& b);

// True when `needle` (already lower-cased with asciiLowerBytes) occurs in
// `hay` once A to Z are turned into a to z there as well.
bool containsFolded(const char* hay, qsizetype hayLength, const QByteArray& needle);

// `text` in Windows-1252 with A to Z turned into a to z, or nothing when the
// code page cannot hold one of its characters: such a text occurs nowhere.
std::optional<QByteArray> foldedKey(QStringView text);
} // namespace lines

// A line of a list and the card it was built from.
struct ListEntry {
    QByteArray line;
    std::int64_t position = 0; // 1-based position of the card in its file
};

// Sorts in list order; cards with equal lines keep their file order. A long
// list is sorted aside from `job`'s thread, so that its window stays alive.
void sortEntries(std::vector<ListEntry>& entries, Job* job = nullptr);
