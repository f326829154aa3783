#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

// The short-string field of an archive record: one length byte, then N bytes of
// Windows-1252 text of which only the first `length` are significant.
namespace field {

// Removes every character whose code is 32 or lower from both ends.
QString trimmed(QStringView text);
QStringView trimmedView(QStringView text);

// Upper-cases the letters a to z only; accented letters stay as they are.
QString asciiUpper(QStringView text);
// Lower-cases the letters A to Z only.
QString asciiLower(QStringView text);

// Writes `text`, trimmed, converted and cut to `width` bytes, into the `width + 1`
// bytes at `dest`. Bytes after the text are left as they were.
void store(char* dest, int width, QStringView text);

// Reads the field at `src`, trimmed. A damaged length byte larger than `width`
// reads as `width`, so nothing outside the field is ever read.
QString load(const char* src, int width);

// load() into `text`, reusing its storage: for scans that decode every field.
void loadInto(QString& text, const char* src, int width);

// The raw text of the field, converted but not trimmed.
QString loadRaw(const char* src, int width);

// Flag fields hold exactly "Sì" or "No".
inline const QString kYes = QStringLiteral("S\u00EC");
inline const QString kNo = QStringLiteral("No");
inline QString toFlag(bool ticked)
{
    return ticked ? kYes : kNo;
}
// The tick state for a stored flag, or nothing when the field holds neither literal.
std::optional<bool> fromFlag(QStringView stored);

} // namespace field
