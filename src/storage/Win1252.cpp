/*
 * Converts between Windows-1252 bytes and UTF-16 using a 256-entry decode table that is built at
 * compile time from Latin-1 plus a 32-entry table for bytes 0x80 to 0x9F. Encoding checks the
 * Latin-1 ranges directly and otherwise searches the 32 entries. decode builds a new string and
 * decodeInto reuses the caller's string. Both hand the bytes to decodeTo, which widens runs of
 * bytes below 0x80 in blocks and sends every other byte through the table.
 */
#include "Win1252.h"

#include <array>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace win1252 {
namespace {

// Code points of bytes 0x80 to 0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Starts from the identity mapping, where byte b is code unit b as in Latin-1, and then overwrites
// the 32 slots from 0x80 with kHighControls. Because it is constexpr, kDecode is a ready table
// with no start-up cost.
constexpr std::array<char16_t, 256> makeDecodeTable()
{
    std::array<char16_t, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[b] = static_cast<char16_t>(b);
    for (int i = 0; i < 32; ++i)
        table[0x80 + i] = kHighControls[i];
    return table;
}

constexpr auto kDecode = makeDecodeTable();

} // namespace

char16_t toUnicode(unsigned char byte)
{
    return kDecode[byte];
}

unsigned char fromUnicode(char16_t unit)
{
    // A unit below 0x80, or from 0xA0 to 0xFF, is its own byte: 0xE9 encodes as 0xE9. Any other
    // unit costs at most 32 comparisons. A match at index i gives byte 0x80 + i.
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return static_cast<unsigned char>(unit);
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == unit) return static_cast<unsigned char>(0x80 + i);
    }
    // A literal '?' also encodes to '?', so a caller cannot tell the two apart from the byte
    // alone.
    return '?';
}

namespace {

// Bytes below 0x80 are their own code points: runs of them are widened
// sixteen or eight at a time, the rest go through the table.
void decodeTo(char16_t* out, const unsigned char* in, qsizetype length)
{
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    // movemask gathers the top bit of each of the 16 bytes. A nonzero mask means at least one byte
    // is 0x80 or above, and that block goes through the table. Otherwise unpacking against zero
    // widens each byte to a 16-bit unit: the low eight become out[i..i+7] and the high eight
    // become out[i+8..i+15].
    for (; i + 16 <= length; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        if (_mm_movemask_epi8(bytes) != 0) {
            for (int k = 0; k < 16; ++k)
                out[i + k] = kDecode[in[i + k]];
            continue;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(bytes, zero));
    }
    // Tries one more block of eight. loadl reads exactly 8 bytes, so it never reads past `length`.
    // If any of those bytes is high, i stays put and the tail loop decodes them.
    if (i + 8 <= length) {
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + i));
        if (_mm_movemask_epi8(bytes) == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(bytes, zero));
            i += 8;
        }
    }
#else
    for (; i + 8 <= length; i += 8) {
        quint64 word;
        std::memcpy(&word, in + i, 8);
        // The mask tests the top bit of all eight bytes. The first word with a high byte ends the
        // fast loop, and every byte from there on goes through the table, even later runs below
        // 0x80.
        if (word & 0x8080808080808080ull) break;
        for (int k = 0; k < 8; ++k)
            out[i + k] = in[i + k];
    }
#endif
    // Handles what the fast paths left. For example, with SSE2 and length 21, one 16-byte block is
    // done, the remaining 5 bytes are fewer than 8, and this loop decodes all 5.
    for (; i < length; ++i)
        out[i] = kDecode[in[i]];
}

} // namespace

QString decode(const char* bytes, qsizetype length)
{
    // Left uninitialized because decodeTo writes every one of the `length` units.
    QString text(length, Qt::Uninitialized);
    decodeTo(reinterpret_cast<char16_t*>(text.data()), reinterpret_cast<const unsigned char*>(bytes), length);
    return text;
}

void decodeInto(QString& text, const char* bytes, qsizetype length)
{
    // resize() keeps the capacity a longer text left behind.
    text.resize(length);
    decodeTo(reinterpret_cast<char16_t*>(text.data()), reinterpret_cast<const unsigned char*>(bytes), length);
}

QByteArray encode(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = static_cast<char>(fromUnicode(text[i].unicode()));
    return bytes;
}

} // namespace win1252
