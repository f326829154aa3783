#include "SummaryDate.h"

#include <type_traits>

namespace {

// Over UTF-16 text or over Windows-1252 bytes: only blanks, '/' and digits
// count, and those are the same in both.
template <class View> struct Cursor {
    View text;
    qsizetype at = 0;

    bool atEnd() const { return at >= text.size(); }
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
        while (!atEnd() && value < 1000 && unit(at) >= u'0' && unit(at) <= u'9') {
            value = value * 10 + (unit(at) - u'0');
            ++digits;
            ++at;
        }
        return digits > 0;
    }
};

template <class View> std::optional<QDate> parse(View text, int currentYear)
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
    const QDate date(year, month, 1);
    if (day < 1 || day > date.daysInMonth()) return std::nullopt;
    return QDate(year, month, day);
}

} // namespace

std::optional<QDate> parseSummaryDate(QStringView text, int currentYear)
{
    return parse(text, currentYear);
}

std::optional<QDate> parseSummaryDate(QByteArrayView cp1252, int currentYear)
{
    return parse(cp1252, currentYear);
}
