#pragma once

#include <QString>

#include <stdexcept>

// The stored form of the access password: one byte per character, scrambled
// with a running 16-bit key and written as upper-case hexadecimal pairs.
namespace password {

struct ConversionError final : std::runtime_error {
    using std::runtime_error::runtime_error;
};

QString ScramblePassword(const QString& plain);
// Throws ConversionError when a digit pair is not hexadecimal. A trailing odd
// digit is ignored.
QString UnscramblePassword(const QString& stored);

// Upper-cases a to z only and trims characters up to U+0020, as every typed
// password is treated before it is compared or stored.
QString normalised(const QString& typed);

// True when every character fits the single byte that the stored form keeps.
bool isStorable(const QString& plain);

inline const QString kFileName = QStringLiteral("unins000.dll");
inline const QString kSection = QStringLiteral("Accesso");
inline const QString kKey = QStringLiteral("Valore");
inline const QString kFirstAccess = QStringLiteral("portonedientra");

} // namespace password
