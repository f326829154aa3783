/*
 * Implements the length-prefixed Windows-1252 field. store trims the text, cuts it to the width
 * and writes the length byte and bytes. The loaders clamp the length byte to the width, then
 * decode either the raw bytes or only their trimmed significant part.
 */
#include "FieldCodec.h"

#include "Win1252.h"

#include <algorithm>
#include <cstring>

namespace field {

QStringView trimmedView(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Codes up to 0x20 include every control character and the space.
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

QString trimmed(QStringView text)
{
    return trimmedView(text).toString();
}

QString asciiUpper(QStringView text)
{
    QString out = text.toString();
    for (QChar& c : out) {
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
    }
    return out;
}

QString asciiLower(QStringView text)
{
    QString out = text.toString();
    for (QChar& c : out) {
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
    }
    return out;
}

void store(char* dest, int width, QStringView text)
{
    const QStringView clean = trimmedView(text);
    // The cut counts characters: a 40-character text in a width of 30 keeps its first 30.
    const qsizetype length = std::min<qsizetype>(clean.size(), width);
    const QByteArray bytes = win1252::encode(clean.first(length));
    dest[0] = static_cast<char>(length);
    std::memcpy(dest + 1, bytes.constData(), static_cast<size_t>(length));
}

QString loadRaw(const char* src, int width)
{
    // The same clamp as significant(), so a damaged length byte never reads outside the field.
    const int length = std::min<int>(static_cast<unsigned char>(src[0]), width);
    return win1252::decode(src + 1, length);
}

QString load(const char* src, int width)
{
    // Trimmed on the bytes first, so that only the significant text is converted.
    const QByteArrayView bytes = significant(src, width);
    return win1252::decode(bytes.data(), bytes.size());
}

void loadInto(QString& text, const char* src, int width)
{
    const QByteArrayView bytes = significant(src, width);
    win1252::decodeInto(text, bytes.data(), bytes.size());
}

std::optional<bool> fromFlag(QStringView stored)
{
    // Exact comparison: a value not already trimmed, or one in another case, gives nothing.
    if (stored == kYes) return true;
    if (stored == kNo) return false;
    return std::nullopt;
}

} // namespace field
