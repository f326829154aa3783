/*
 * Reads day/month[/year] dates by hand, over UTF-16 text or over raw Windows-1252 bytes, with one
 * template parser whose Cursor reads either as 16-bit units. Byte input first tries a fixed-width
 * path for exactly "dd/mm/yyyy" and falls back to the general parser. Both check the day against
 * the month's length, leap years included, and the result becomes a QDate or a dayKey.
 */
#include "SummaryDate.h"

#include <type_traits>

namespace {

// Over UTF-16 text or over Windows-1252 bytes: only blanks, '/' and digits
// count, and those are the same in both.
template <class View> struct Cursor {
    View text;
    qsizetype at = 0;

    bool atEnd() const { return at >= text.size(); }
    // Gives 0 at the end, a value no step of the parser accepts.
    char16_t peek() const { return atEnd() ? 0 : unit(at); }
    char16_t unit(qsizetype i) const
    {
        if constexpr (std::is_same_v<View, QStringView>)
            return text[i].unicode();
        else
            return static_cast<unsigned char>(text[i]);
    }
    void skipBlanks()
    {
        while (!atEnd() && unit(at) == u' ')
            ++at;
    }
    bool take(char16_t c)
    {
        if (peek() != c) return false;
        ++at;
        return true;
    }
    // A run of digits; reading stops once the value has reached 1000.
    bool number(int& value, int& digits)
    {
        value = 0;
        digits = 0;
        // The cap is checked before each digit, so at most four significant digits are read:
        // "20245" stops at 2024, leaving "5", which the caller rejects as stray text; leading
        // zeros keep value at 0 and are all taken.
        while (!atEnd() && value < 1000 && unit(at) >= u'0' && unit(at) <= u'9') {
            value = value * 10 + (unit(at) - u'0');
            ++digits;
            ++at;
        }
        return digits > 0;
    }
};

struct Day {
    int year, month, day;
};

int daysInMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The Gregorian rule: February of 1900 has 28 days, of 2000 has 29.
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return month == 2 && leap ? 29 : kDays[month - 1];
}

template <class View> std::optional<Day> parse(View text, int currentYear)
{
    Cursor<View> c{text};
    int day = 0, month = 0, year = 0, digits = 0;

    c.skipBlanks();
    if (!c.number(day, digits)) return std::nullopt;
    c.skipBlanks();
    if (!c.take(u'/')) return std::nullopt;
    c.skipBlanks();
    if (!c.number(month, digits)) return std::nullopt;
    c.skipBlanks();
    if (c.atEnd()) {
        year = currentYear;
    } else {
        if (!c.take(u'/')) return std::nullopt;
        c.skipBlanks();
        if (!c.number(year, digits)) return std::nullopt;
        // With currentYear 2024 the pivot is 1974: "30" gives 1930, below the pivot, so 2030; "80"
        // gives 1980 and stays. A year typed with four digits, such as "0005", is not windowed.
        if (digits <= 2) {
            const int pivot = currentYear - 50;
            year += (pivot / 100) * 100;
            if (year < pivot) year += 100;
        }
        c.skipBlanks();
        if (c.take(u'/')) c.skipBlanks();
        if (!c.atEnd()) return std::nullopt;
    }
    if (month < 1 || month > 12 || year < 1 || year > 9999) return std::nullopt;
    if (day < 1 || day > daysInMonth(year, month)) return std::nullopt;
    return Day{year, month, day};
}

// The form nearly every card holds, "dd/mm/yyyy", read without the general parser.
std::optional<Day> parseCommon(QByteArrayView text)
{
    // Any other shape, blanks included, falls through to the general parser.
    if (text.size() != 10 || text[2] != '/' || text[5] != '/') return std::nullopt;
    int digits[8];
    static constexpr int kAt[8] = {0, 1, 3, 4, 6, 7, 8, 9};
    for (int i = 0; i < 8; ++i) {
        // Bytes below '0' go negative and those above '9' exceed 9; both are refused.
        digits[i] = static_cast<unsigned char>(text[kAt[i]]) - '0';
        if (digits[i] < 0 || digits[i] > 9) return std::nullopt;
    }
    const int day = digits[0] * 10 + digits[1];
    const int month = digits[2] * 10 + digits[3];
    const int year = digits[4] * 1000 + digits[5] * 100 + digits[6] * 10 + digits[7];
    // No upper bound on the year is needed: four digits cannot pass 9999.
    if (month < 1 || month > 12 || year < 1) return std::nullopt;
    if (day < 1 || day > daysInMonth(year, month)) return std::nullopt;
    return Day{year, month, day};
}

std::optional<QDate> toDate(std::optional<Day> d)
{
    if (!d) return std::nullopt;
    return QDate(d->year, d->month, d->day);
}

std::optional<Day> summaryDay(QByteArrayView cp1252, int currentYear)
{
    if (const std::optional<Day> d = parseCommon(cp1252)) return d;
    return parse(cp1252, currentYear);
}

} // namespace

std::optional<QDate> parseSummaryDate(QStringView text, int currentYear)
{
    return toDate(parse(text, currentYear));
}

std::optional<QDate> parseSummaryDate(QByteArrayView cp1252, int currentYear)
{
    return toDate(summaryDay(cp1252, currentYear));
}

std::optional<int> summaryDayKey(QByteArrayView cp1252, int currentYear)
{
    const std::optional<Day> d = summaryDay(cp1252, currentYear);
    if (!d) return std::nullopt;
    // 5 March 2024 gives 20240305.
    return dayKey(d->year, d->month, d->day);
}
