#include "SummaryDate.h"

namespace {

struct Cursor {
    QStringView text;
    qsizetype at = 0;

    bool atEnd() const { return at >= text.size(); }
    QChar peek() const { return atEnd() ? QChar() : text[at]; }
    void skipBlanks()
    {
        while (!atEnd() && text[at] == u' ')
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
        while (!atEnd() && value < 1000 && text[at] >= u'0' && text[at] <= u'9') {
            value = value * 10 + (text[at].unicode() - u'0');
            ++digits;
            ++at;
        }
        return digits > 0;
    }
};

} // namespace

std::optional<QDate> parseSummaryDate(QStringView text, int currentYear)
{
    Cursor c{text};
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
