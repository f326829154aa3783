#pragma once

#include <QString>
#include <QStringView>

// The Italian VAT number (partita IVA): eleven digits, the 8th to 10th of
// which name the issuing office and the 11th of which is a check digit.
namespace vatnumber {

constexpr int kLength = 11;

// True when `number` is eleven digits 0 to 9 whose last digit is the check
// digit of the first ten.
bool checkDigitFits(QStringView number);

// The office code of `number`: its 8th, 9th and 10th characters.
QString officeCode(QStringView number);

// The name of the VAT office with the three-digit `code`, compared as text;
// the empty text for a code that names no office.
QString officeName(QStringView code);

} // namespace vatnumber
