#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252 in both directions through fixed tables: archive fields are
// 10 to 250 bytes long, and a table lookup per byte beats a general converter.
namespace win1252 {

// The UTF-16 code unit for one Windows-1252 byte. The five bytes that the code
// page leaves undefined (81, 8D, 8F, 90, 9D) map to the C1 controls of the same
// value, as Windows itself converts them.
char16_t toUnicode(unsigned char byte);

// The Windows-1252 byte for one UTF-16 code unit, or '?' when the code page has
// no such character.
unsigned char fromUnicode(char16_t unit);

QString decode(const char* bytes, qsizetype length);
inline QString decode(const QByteArray& bytes)
{
    return decode(bytes.constData(), bytes.size());
}
// Decodes into `text`, whose storage is reused: a scan that decodes field
// after field into the same string allocates nothing once it is long enough.
void decodeInto(QString& text, const char* bytes, qsizetype length);
QByteArray encode(QStringView text);

} // namespace win1252
