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
