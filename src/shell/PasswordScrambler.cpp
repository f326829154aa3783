/*
 * Converts the access password to and from its stored form and normalises typed passwords.
 * Scrambling XORs each character's low byte with the high byte of a 16-bit key and writes two
 * upper-case hex digits. The key then advances from the written byte, so unscrambling, which reads
 * the same bytes, rebuilds the same key sequence and undoes the XOR.
 */
#include "PasswordScrambler.h"

#include "storage/FieldCodec.h"

#include <cstdint>

namespace password {
namespace {

constexpr std::uint16_t kStartKey = 0x6A3D;
constexpr std::uint16_t kMultiplier = 0xC1F5;
constexpr std::uint16_t kIncrement = 0x2B97;

std::uint16_t advance(std::uint16_t key, unsigned c)
{
    // Computed in unsigned int and cut to 16 bits, so the key wraps modulo 65536.
    return static_cast<std::uint16_t>((c + key) * kMultiplier + kIncrement);
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    return -1;
}

} // namespace

QString ScramblePassword(const QString& plain)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    QString out;
    out.reserve(plain.size() * 2);
    std::uint16_t key = kStartKey;
    for (QChar ch : plain) {
        // Only the low byte is kept; isStorable is the check that no character above U+00FF is
        // cut.
        const unsigned b = ch.unicode() & 0xFFu;
        const unsigned c = b ^ (key >> 8);
        out.append(QChar(kDigits[c >> 4]));
        out.append(QChar(kDigits[c & 0xF]));
        key = advance(key, c);
    }
    return out;
}

QString UnscramblePassword(const QString& stored)
{
    // An odd-length input loses its last digit: five digits give two characters.
    const qsizetype n = stored.size() / 2;
    QString out;
    out.reserve(n);
    std::uint16_t key = kStartKey;
    for (qsizetype i = 0; i < n; ++i) {
        const int hi = hexValue(stored[2 * i]);
        const int lo = hexValue(stored[2 * i + 1]);
        if (hi < 0 || lo < 0) throw ConversionError("not a hexadecimal pair");
        const unsigned c = static_cast<unsigned>(hi * 16 + lo);
        out.append(QChar(static_cast<char16_t>(c ^ (key >> 8))));
        key = advance(key, c);
    }
    return out;
}

QString normalised(const QString& typed)
{
    return field::trimmed(field::asciiUpper(typed));
}

bool isStorable(const QString& plain)
{
    for (QChar c : plain) {
        if (c.unicode() > 0xFF) return false;
    }
    return true;
}

} // namespace password
