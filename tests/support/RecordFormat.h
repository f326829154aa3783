#pragma once

// The archive record format as the files hold it, written out here on its own
// so that tests read and write archive files without the program's layouts:
// each record is a row of short strings without gaps, each a length byte
// followed by that many Windows-1252 bytes and then room up to the field's
// width. The offsets and widths are typed in from the record tables, one row
// per field, so that a slip in the program's tables shows as a difference.

#include <QAnyStringView>
#include <QByteArray>
#include <QList>
#include <QString>

namespace recordformat {

enum class Archive { Register, Deeds, Documents };

struct Field {
    const char* control; // the record screen's control that shows the field
    int offset;          // of the length byte within the record
    int width;           // bytes of text the field has room for
};

struct Layout {
    int size;
    QList<Field> fields; // in record order
    // The index of the field shown in `control`; a name that is no field
    // stops the test at once, so that a mistyped name cannot pass unseen.
    int indexOf(QAnyStringView control) const;
    const Field& field(QAnyStringView control) const { return fields[indexOf(control)]; }
};

const Layout& layout(Archive archive);
inline const Field& field(Archive archive, QAnyStringView control)
{
    return layout(archive).field(control);
}

// Windows-1252 in both directions. A character the code page cannot hold is
// written as '?'; the five bytes it leaves undefined read as the control
// characters of the same code.
QByteArray toCp1252(const QString& text);
QString fromCp1252(const QByteArray& bytes);

// One record, filled field by field. Bytes after each text keep the filler
// given at construction, as a reused record buffer would leave them.
class Card {
public:
    explicit Card(Archive archive, char filler = '\0');
    // A record as read from a file; `bytes` must be one record long.
    Card(Archive archive, const QByteArray& bytes);

    // The text in Windows-1252, cut to the field's width; blanks are kept.
    Card& set(QAnyStringView control, const QString& text) { return set(m_layout->indexOf(control), text); }
    Card& set(int index, const QString& text)
    {
        return setRaw(index, toCp1252(text).left(fieldAt(index).width));
    }
    // The length byte and the bytes as given, as a damaged or foreign file
    // may hold them.
    Card& setRaw(QAnyStringView control, const QByteArray& bytes)
    {
        return setRaw(m_layout->indexOf(control), bytes);
    }
    Card& setRaw(int index, const QByteArray& bytes);

    // The bytes the field's length byte counts; "<damaged length>" when it
    // counts more than the field has room for.
    QByteArray raw(QAnyStringView control) const { return raw(m_layout->indexOf(control)); }
    QByteArray raw(int index) const;
    QString text(QAnyStringView control) const { return fromCp1252(raw(control)); }
    QString text(int index) const { return fromCp1252(raw(index)); }

    Archive archive() const { return m_archive; }
    const QByteArray& bytes() const { return m_bytes; }

private:
    const Field& fieldAt(int index) const { return m_layout->fields[index]; }

    Archive m_archive;
    const Layout* m_layout;
    QByteArray m_bytes;
};

// Field `control` of record `record` (counted from 0) of a whole file, as
// Card::raw reads it; "<beyond end>" when the file holds no such record.
QByteArray stored(const QByteArray& file, Archive archive, int record, QAnyStringView control);
inline QString storedText(const QByteArray& file, Archive archive, int record, QAnyStringView control)
{
    return fromCp1252(stored(file, archive, record, control));
}
// Record `record` of a whole file.
Card cardAt(const QByteArray& file, Archive archive, int record);

QByteArray join(const QList<Card>& cards);
// Writes the cards as the whole file; false when it cannot be written.
bool writeFile(const QString& path, const QList<Card>& cards);

} // namespace recordformat
