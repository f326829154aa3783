#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <utility>

// The byte layout of a record: its fields in order, each a short string of a
// fixed width. The archives' definitions (archives/) build one per archive;
// it drives every reader and writer: record screens, searches, lists, exports.
enum class FieldKind { Text, Flag, Choice };

struct ChoiceOption {
    QString control; // the radio button that stands for the literal
    QString literal; // the text stored in the field
};

struct FieldSpec {
    QString control; // record-screen control the field is filled from and shown in
    int width = 0;   // N: bytes of text; the field occupies N + 1 bytes
    FieldKind kind = FieldKind::Text;
    QString label;                 // caption shown beside the control ("" for hidden labels)
    QVector<ChoiceOption> options; // Choice fields only
};

class RecordLayout final {
public:
    RecordLayout(QString name, QVector<FieldSpec> fields);

    const QString& name() const { return m_name; }
    const QVector<FieldSpec>& fields() const { return m_fields; }
    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    const FieldSpec& field(int i) const { return m_fields[i]; }
    int offset(int i) const { return m_offsets[i]; }
    int recordSize() const { return m_recordSize; }
    // Index of the field shown in `control`, or -1.
    int indexOf(const QString& control) const;

private:
    QString m_name;
    QVector<FieldSpec> m_fields;
    QVector<int> m_offsets;
    int m_recordSize = 0;
};

// A record buffer bound to a layout. Bytes after each field's text keep whatever
// an earlier record left there, as the stored files expect of a writer.
class Record final {
public:
    explicit Record(const RecordLayout& layout);

    const RecordLayout& layout() const { return *m_layout; }
    QByteArray& bytes() { return m_bytes; }
    const QByteArray& bytes() const { return m_bytes; }

    // The field's text, trimmed.
    QString text(int field) const;
    QString text(const QString& control) const { return text(m_layout->indexOf(control)); }
    // The field's text as stored, converted but not trimmed.
    QString rawText(int field) const;
    // Stores `value` trimmed, in Windows-1252, cut to the field width.
    void setText(int field, QStringView value);
    void setText(const QString& control, QStringView value) { setText(m_layout->indexOf(control), value); }

private:
    const RecordLayout* m_layout;
    QByteArray m_bytes;
};
