/*
 * Lays fields out back to back, each taking its width plus one byte. Record checks the field index
 * and leaves the conversion to the field codec.
 */
#include "RecordLayout.h"

#include "FieldCodec.h"

#include <stdexcept>

RecordLayout::RecordLayout(QString name, QVector<FieldSpec> fields)
    : m_name(std::move(name)), m_fields(std::move(fields))
{
    // With widths 10 and 3 the offsets are 0 and 11, and the record size is 15.
    int offset = 0;
    for (const FieldSpec& f : m_fields) {
        m_offsets.append(offset);
        offset += f.width + 1;
    }
    m_recordSize = offset;
}

int RecordLayout::indexOf(const QString& control) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        // The first field whose own control or any of its choice controls matches wins. If none
        // matches, the control overloads pass -1 on, and that throws out_of_range.
        if (m_fields[i].control == control) return i;
        for (const ChoiceOption& o : m_fields[i].options) {
            if (o.control == control) return i;
        }
    }
    return -1;
}

// The buffer starts as recordSize zero bytes.
Record::Record(const RecordLayout& layout) : m_layout(&layout), m_bytes(layout.recordSize(), '\0') {}

QString Record::text(int i) const
{
    if (i < 0 || i >= m_layout->fieldCount()) throw std::out_of_range("no such field");
    return field::load(m_bytes.constData() + m_layout->offset(i), m_layout->field(i).width);
}

QString Record::rawText(int i) const
{
    if (i < 0 || i >= m_layout->fieldCount()) throw std::out_of_range("no such field");
    return field::loadRaw(m_bytes.constData() + m_layout->offset(i), m_layout->field(i).width);
}

void Record::setText(int i, QStringView value)
{
    if (i < 0 || i >= m_layout->fieldCount()) throw std::out_of_range("no such field");
    field::store(m_bytes.data() + m_layout->offset(i), m_layout->field(i).width, value);
}
