#include "TaxCode.h"

#include "storage/FieldCodec.h"

namespace taxcode {

namespace {

// The published values of the characters in odd positions (1st, 3rd, ...,
// 15th): digits 0 to 9, then letters A to Z.
constexpr int kOddDigits[10] = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21};
constexpr int kOddLetters[26] = {1,  0,  5, 7, 9, 13, 15, 17, 19, 21, 2,  4,  18,
                                 20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};

// The value of `c` at 1-based position `position`, or -1 when the tables
// have none. In even positions digits are worth 0 to 9 and letters 0 to 25.
int valueOf(QChar c, int position)
{
    const char16_t u = c.unicode();
    const bool odd = position % 2 == 1;
    if (u >= u'0' && u <= u'9') return odd ? kOddDigits[u - u'0'] : u - u'0';
    if (u >= u'A' && u <= u'Z') return odd ? kOddLetters[u - u'A'] : u - u'A';
    // Colon to at sign: between the digits and the letters, worth nothing.
    if (u > u'9' && u < u'A') return 0;
    return -1;
}

} // namespace

std::optional<QChar> checkCharacter(QStringView code)
{
    if (code.size() < kLength - 1) return std::nullopt;
    int sum = 0;
    for (int i = 0; i < kLength - 1; ++i) {
        const int v = valueOf(code[i], i + 1);
        if (v < 0) return std::nullopt;
        sum += v;
    }
    return QChar(u'A' + sum % 26);
}

Verdict check(QStringView text)
{
    const QString code = field::asciiUpper(text);
    if (code.size() != kLength) return Verdict::WrongLength;
    const std::optional<QChar> expected = checkCharacter(code);
    return expected && *expected == code[kLength - 1] ? Verdict::Valid : Verdict::Wrong;
}

} // namespace taxcode
