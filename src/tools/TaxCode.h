#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

#include <optional>

// The Italian personal tax code (codice fiscale): 16 characters, the last of
// which is a check character computed from the first 15.
namespace taxcode {

constexpr int kLength = 16;

// The check character of the first 15 characters of `code`, which must be
// upper case; nothing when `code` is shorter or one of them has no value in
// the published tables (accented letters, blanks, punctuation other than the
// seven characters between '9' and 'A', which count as 0).
std::optional<QChar> checkCharacter(QStringView code);

enum class Verdict {
    WrongLength, // not exactly 16 characters
    Valid,       // the 16th character is the check character
    Wrong,       // anything else
};

// Checks `text` as the checker does: a to z upper-cased, nothing trimmed.
// Only the length and the check character are tested, not the pattern of
// letters and digits.
Verdict check(QStringView text);

} // namespace taxcode
