#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <algorithm>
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

// The significant bytes of the field at `src`: without what load() trims, and
// never beyond its width (a damaged length byte reads as `width`).
inline QByteArrayView significant(const char* src, int width)
{
    int length = std::min<int>(static_cast<unsigned char>(src[0]), width);
    const auto* bytes = reinterpret_cast<const unsigned char*>(src + 1);
    int begin = 0;
    while (begin < length && bytes[begin] <= 0x20)
        ++begin;
    while (length > begin && bytes[length - 1] <= 0x20)
        --length;
    return QByteArrayView(src + 1 + begin, length - begin);
}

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
