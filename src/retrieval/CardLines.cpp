/*
 * Builds the fixed-column line of a card from the record's raw bytes, and gives the byte-level
 * helpers that sort, trim and search such lines. LineFormat turns its pieces into steps once, when
 * it is built. build then walks those steps twice: once to measure the line, once to copy into a
 * buffer of that exact size. The three archive formats are made on first use and kept as function
 * statics. before orders lines through a table of upper-cased UTF-16 weights made once from the
 * code page. containsFolded expects a needle folded the way foldedKey folds it, and folds only the
 * line's bytes.
 */
#include "CardLines.h"

#include "storage/FieldCodec.h"
#include "storage/Win1252.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

// The step keeps the literal's pointer and does not copy its characters, so that text must live as
// long as the format.
LineFormat::LineFormat(const RecordLayout& layout, QVector<LinePiece> pieces)
    : m_layout(&layout), m_pieces(std::move(pieces))
{
    for (const LinePiece& p : m_pieces) {
        // A literal gets its byte length here, so that build never calls strlen per line. A field
        // gets its offset and stored width from the layout, plus its column width.
        if (p.literal)
            m_steps.push_back(Step{p.literal, static_cast<int>(std::strlen(p.literal)), 0, 0, 0});
        else
            m_steps.push_back(Step{nullptr, 0, layout.offset(p.field), layout.field(p.field).width, p.width});
    }
}

QByteArray LineFormat::build(const char* record) const
{
    // The significant bytes of each field first, so that the line is
    // allocated once at its exact size: a million lines stay small.
    struct Span {
        const char* text;
        int size;
    };
    // With up to 32 steps the spans stay on the stack, so building a line allocates only the line
    // itself.
    QVarLengthArray<Span, 32> spans(static_cast<qsizetype>(m_steps.size()));
    qsizetype total = 0;
    for (std::size_t i = 0; i < m_steps.size(); ++i) {
        const Step& p = m_steps[i];
        if (p.literal) {
            spans[i] = Span{p.literal, p.size};
            total += p.size;
            continue;
        }
        const QByteArrayView text = field::significant(record + p.offset, p.fieldWidth);
        const int length = static_cast<int>(text.size());
        // The column cuts the text to fit. A width-10 column with 14 significant bytes copies 10;
        // with 6 bytes it copies 6, and the copy loop pads the other 4. Width 0, the tail, keeps
        // every byte.
        const int size = p.width == 0 ? length : std::min(length, p.width);
        spans[i] = Span{text.data(), size};
        // The column's full width is counted, not the text's, so the padding is part of the size.
        total += p.width == 0 ? size : p.width;
    }
    // Leaving the buffer uninitialized is sound because each step writes exactly its counted
    // bytes: the text plus its padding, or the whole literal.
    QByteArray line(total, Qt::Uninitialized);
    char* out = line.data();
    for (std::size_t i = 0; i < m_steps.size(); ++i) {
        const Span& s = spans[i];
        std::memcpy(out, s.text, size_t(s.size));
        out += s.size;
        const int width = m_steps[i].width;
        if (width > s.size) {
            std::memset(out, ' ', size_t(width - s.size));
            out += width - s.size;
        }
    }
    return line;
}

namespace lines {
namespace {

// The archive's line columns, in their order, each after its literal.
LineFormat lineOf(const archives::ArchiveDefinition& archive)
{
    const RecordLayout& layout = archive.layout();
    QVector<LinePiece> pieces;
    for (const archives::FieldRow* r : archive.lineRows()) {
        // An empty `before` adds no literal piece.
        if (*r->line.before) pieces.append(LinePiece{r->line.before, -1, 0});
        pieces.append(LinePiece{nullptr, layout.indexOf(r->name()), r->line.width});
    }
    return LineFormat(layout, pieces);
}

// Sort weight of each byte: its UTF-16 code, a to z turned into A to Z.
const std::array<char16_t, 256>& weights()
{
    // Only ASCII a to z are raised, so an accented letter keeps its own code. For example, byte
    // 0x61 weighs 0x41, the same as 'A'.
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b) {
            char16_t c = win1252::toUnicode(static_cast<unsigned char>(b));
            if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
            t[b] = c;
        }
        return t;
    }();
    return table;
}

inline unsigned char fold(unsigned char c)
{
    // The opposite direction to the weights: ASCII A to Z are lowered, and bytes above 127 pass
    // unchanged.
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

} // namespace

const LineFormat& registerLine()
{
    // lineOf runs once per archive, on the first call.
    static const LineFormat format = lineOf(archives::mailRegister());
    return format;
}

const LineFormat& deedsLine()
{
    static const LineFormat format = lineOf(archives::deeds());
    return format;
}

const LineFormat& documentsLine()
{
    static const LineFormat format = lineOf(archives::documents());
    return format;
}

QString text(const QByteArray& line)
{
    return win1252::decode(line);
}

QByteArray trimmed(const QByteArray& line)
{
    qsizetype begin = 0;
    qsizetype end = line.size();
    // Bytes up to 0x20 are control characters and the space. A line of nothing but these comes
    // back empty.
    while (begin < end && static_cast<unsigned char>(line[begin]) <= 0x20)
        ++begin;
    while (end > begin && static_cast<unsigned char>(line[end - 1]) <= 0x20)
        --end;
    return line.mid(begin, end - begin);
}

bool before(const QByteArray& a, const QByteArray& b)
{
    const auto& w = weights();
    const qsizetype n = std::min(a.size(), b.size());
    const auto* pa = reinterpret_cast<const unsigned char*>(a.constData());
    const auto* pb = reinterpret_cast<const unsigned char*>(b.constData());
    for (qsizetype i = 0; i < n; ++i) {
        // Equal bytes skip the table lookup. Bytes of equal weight, such as 'a' and 'A', let the
        // loop go on. For example, "abc" against "ABD" ends at c against D, 0x43 < 0x44, so the
        // result is true.
        if (pa[i] != pb[i]) {
            const char16_t wa = w[pa[i]];
            const char16_t wb = w[pb[i]];
            if (wa != wb) return wa < wb;
        }
    }
    // A line whose start matches the other under folding comes first. Lines that differ only in
    // case are before each other neither way.
    return a.size() < b.size();
}

bool containsFolded(const char* hay, qsizetype hayLength, const QByteArray& needle)
{
    const qsizetype n = needle.size();
    // An empty needle counts as not found.
    if (n == 0 || n > hayLength) return false;
    const auto* h = reinterpret_cast<const unsigned char*>(hay);
    const auto* k = reinterpret_cast<const unsigned char*>(needle.constData());
    // The needle is never folded here, so an upper-case byte in it cannot match anything.
    const unsigned char first = k[0];
    for (qsizetype i = 0; i + n <= hayLength; ++i) {
        if (fold(h[i]) != first) continue;
        qsizetype j = 1;
        while (j < n && fold(h[i + j]) == k[j])
            ++j;
        if (j == n) return true;
    }
    return false;
}

std::optional<QByteArray> foldedKey(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const unsigned char b = win1252::fromUnicode(c.unicode());
        // A '?' that came from any character other than '?' is taken as one the code page cannot
        // hold, and the whole key is refused.
        if (b == '?' && c != u'?') return std::nullopt;
        out.append(static_cast<char>(fold(b)));
    }
    return out;
}

} // namespace lines
