#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The register's protocol numbering and the texts around it, kept apart from
// the screens so that each rule can be checked on its own.
namespace numbering {

// The two numbering values as the settings file holds them.
struct Values {
    QString first;      // "Inizio"; "1" when absent or blank
    QString yearSuffix; // "Indicazione Anno Solare"
};

// Reads both values from the settings file of `programFolder`. Never fails:
// an unreadable file reads as absent values.
Values read(const QString& programFolder);

// True only for the exact text "Sì", after trimming.
bool yearSuffixOn(QStringView stored);

// The integer value of a first number: an optional sign and decimal digits,
// within the range of a 32-bit integer; nothing for any other text.
std::optional<int> firstNumberValue(QStringView text);

// The number New proposes: first number plus the cards already in the file,
// followed by "/" and the four-digit year when asked for.
QString protocolNumber(qint64 first, qint64 cardCount, bool withYear, int year);

// The first number as the numbering dialog leaves it when its field loses the
// focus: a decimal number (decimal comma) rounded to the nearest whole number,
// halves going up, without leading zeros; "1" for a blank or unreadable text.
QString normalisedFirstNumber(QStringView text);

// A year that may name a register file: exactly four digits 0 to 9. Anything
// else could make the file name leave the program folder.
bool isYearText(QStringView text);

} // namespace numbering
