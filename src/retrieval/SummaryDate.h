#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QStringView>

#include <optional>

// A date typed by hand in the register summary, or a registration date read
// from a card: day, month and year separated by "/", with blanks allowed
// before each number, before each "/" and at the end. Without a year the
// current year is meant; a year of one or two digits is taken in the century
// window that ends 49 years after `currentYear`. The day must exist.
std::optional<QDate> parseSummaryDate(QStringView text, int currentYear);
// The same over the Windows-1252 bytes of a card's field, undecoded.
std::optional<QDate> parseSummaryDate(QByteArrayView cp1252, int currentYear);

// A day as one number that orders as the days do: year * 10000 + month * 100 + day.
constexpr int dayKey(int year, int month, int day)
{
    return year * 10000 + month * 100 + day;
}
inline int dayKey(QDate date)
{
    return dayKey(date.year(), date.month(), date.day());
}
// parseSummaryDate() over a card's bytes, as a dayKey(): for scans that only
// compare days.
std::optional<int> summaryDayKey(QByteArrayView cp1252, int currentYear);
