/*
 * Turns the register's numbering settings into usable values. It reads the first number and the
 * year flag from the settings file, checks the first number as typed and rounds it, and builds the
 * protocol number from the first number, the card count and the year. The functions share no state
 * and each works only on the text it is given. The helpers accept ASCII digits only, so digits of
 * other scripts never pass as numbers.
 */
#include "Numbering.h"

#include "storage/FieldCodec.h"
#include "storage/Settings.h"

#include <QDate>

#include <limits>

namespace numbering {
namespace {

bool isAsciiDigit(QChar c)
{
    // Only '0' to '9'; every digit check in this file rests on this range.
    return c >= u'0' && c <= u'9';
}

bool allDigits(QStringView text)
{
    for (QChar c : text) {
        if (!isAsciiDigit(c)) return false;
    }
    // An empty view passes, which lets normalisedFirstNumber accept a missing fraction;
    // firstNumberValue tests for emptiness itself.
    return true;
}

bool allZeros(QStringView text)
{
    for (QChar c : text) {
        if (c != u'0') return false;
    }
    return true;
}

// Digits without their leading zeros, "0" when nothing else is left.
QStringView significant(QStringView digits)
{
    qsizetype i = 0;
    // Stops one short of the end, so "000" gives "0" and "007" gives "7".
    while (i + 1 < digits.size() && digits[i] == u'0')
        ++i;
    return digits.mid(i);
}

} // namespace

Values read(const QString& programFolder)
{
    const Settings settings(programFolder);
    Values v;
    v.first = settings.readSetting(Settings::kNumberingSection, Settings::kFirstNumberKey);
    v.yearSuffix = settings.readSetting(Settings::kNumberingSection, Settings::kYearSuffixKey);
    // A blank first number reads as "1", so callers never get an empty first value; the year flag
    // is left exactly as read.
    if (field::trimmed(v.first).isEmpty()) v.first = QStringLiteral("1");
    return v;
}

bool yearSuffixOn(QStringView stored)
{
    return field::trimmedView(stored) == field::kYes;
}

std::optional<int> firstNumberValue(QStringView text)
{
    QStringView t = field::trimmedView(text);
    bool negative = false;
    if (!t.isEmpty() && (t[0] == u'+' || t[0] == u'-')) {
        negative = t[0] == u'-';
        t = t.mid(1);
    }
    if (t.isEmpty() || !allDigits(t)) return std::nullopt;
    t = significant(t);
    // The leading zeros are already gone, so "00000000000042" still passes as 42; eleven or more
    // significant digits cannot fit 32 bits and never reach toLongLong.
    if (t.size() > 10) return std::nullopt;
    const qint64 magnitude = t.toLongLong();
    const qint64 value = negative ? -magnitude : magnitude;
    // The range is checked in 64 bits, so "-2147483648" is accepted and "2147483648" is refused.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

QString protocolNumber(qint64 first, qint64 cardCount, bool withYear, int year)
{
    // A first number of 1 with 41 cards gives "42"; with the year 7 it gives "42/0007".
    QString number = QString::number(first + cardCount);
    if (withYear) number += QLatin1Char('/') + QString::number(year).rightJustified(4, QLatin1Char('0'));
    return number;
}

QString normalisedFirstNumber(QStringView text)
{
    const QString one = QStringLiteral("1");
    QStringView t = field::trimmedView(text);
    if (t.isEmpty()) return one;
    bool negative = false;
    if (t[0] == u'+' || t[0] == u'-') {
        negative = t[0] == u'-';
        t = t.mid(1);
    }
    const qsizetype comma = t.indexOf(u',');
    const QStringView whole = comma < 0 ? t : t.first(comma);
    const QStringView fraction = comma < 0 ? QStringView() : t.mid(comma + 1);
    // A lone comma, a second comma or any non-digit makes the text unreadable, and it becomes "1".
    if ((whole.isEmpty() && fraction.isEmpty()) || !allDigits(whole) || !allDigits(fraction)) return one;

    // ",5" has no whole part and counts it as 0.
    const QStringView digits = whole.isEmpty() ? QStringView(u"0") : significant(whole);
    // Eighteen digits still fit qint64 after the possible increment below.
    if (digits.size() > 18) return one;
    qint64 magnitude = digits.toLongLong();

    // Halves go up: 2,5 becomes 3 and -2,5 becomes -2.
    bool aboveHalf = false;
    bool exactlyHalf = false;
    if (!fraction.isEmpty()) {
        const QChar first = fraction[0];
        const bool restZero = allZeros(fraction.mid(1));
        exactlyHalf = first == u'5' && restZero;
        aboveHalf = first > u'5' || (first == u'5' && !restZero);
    }
    // Tracing -2,5: exactly half but negative, so the magnitude stays 2 and the result is "-2".
    // "2,51" is above half and gives 3.
    const bool roundAway = aboveHalf || (exactlyHalf && !negative);
    if (roundAway) ++magnitude;
    // "-0,4" gives a magnitude of 0 and comes out as "0", not "-0".
    if (negative && magnitude != 0) return QString::number(-magnitude);
    return QString::number(magnitude);
}

bool isYearText(QStringView text)
{
    // A sign, a separator or a path character fails the check.
    return text.size() == 4 && allDigits(text);
}

} // namespace numbering
