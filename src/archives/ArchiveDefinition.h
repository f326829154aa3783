#pragma once

#include "storage/RecordLayout.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <vector>

// Everything the program knows about the fields of one archive, a row per
// field in record order. The record layout, the search filters, the list
// lines, the spreadsheet columns, the card prints and the record screens'
// mandatory fields, Enter chains, calendar fields and highlighted edits are
// all read from these rows; adding a field is adding a row (and, where the
// card screen shows it, placing its edit on the form).
//
// The places a field takes in the derived views are numbered from 1 in the
// order of that view; 0 leaves the field out of it. Texts are UTF-8.
namespace archives {

struct Option {
    const char* control; // the radio button that stands for the literal
    const char* literal; // the text stored in the field
};

// Checked on saving, in this order; the message completes kMandatoryStart.
struct Mandatory {
    int order = 0;
    const char* missing = nullptr;
};

// Enter on the field moves to the next field of the same chain.
struct EnterStep {
    int chain = 0;
    int index = 0;
};

// A filter of the archive's search screen; `edit` names the filter's edit
// when it is not the field's own control name.
struct SearchFilter {
    int order = 0;
    const char* caption = nullptr;
    const char* edit = nullptr;
};

// A column of the one-line form of a card; width 0 runs to the end of the line.
struct LineColumn {
    int order = 0;
    const char* before = "";
    int width = 0;
};

// A column of the export grid and of the spreadsheet; the spreadsheet heads
// the column like the grid unless `sheetHeader` says otherwise.
struct ExportColumn {
    int order = 0;
    const char* gridHeader = nullptr;
    int gridWidth = 0;
    bool readOnly = false;
    int sheetWidth = 0;
    const char* sheetHeader = nullptr;
};

// A row of the printed card: the label and its width in millimetres.
struct PrintRow {
    int order = 0;
    const char* label = nullptr;
    double labelWidth = 37.8;
};

struct FieldRow {
    const char* control;      // record-screen control the field is filled from and shown in
    int width = 0;            // bytes of text; the field occupies width + 1 bytes
    const char* caption = ""; // shown beside the control ("" for hidden labels and the choice)
    FieldKind kind = FieldKind::Text;
    std::vector<Option> options{};     // Choice fields only
    bool date = false;                 // holds a date: ten characters at most
    bool protocol = false;             // holds a protocol number: the number, or number "/" year
    bool expiry = false;               // the date on which the card falls due
    const char* calendarTag = nullptr; // a date picked from the calendar, opened with this caller tag
    bool highlighted = false;          // the screen's focus halo or tint
    const char* hint = nullptr;        // status-line hint of the control, when it has its own
    Mandatory mandatory{};
    EnterStep enter{};
    SearchFilter filter{};
    LineColumn line{};
    ExportColumn sheet{};
    PrintRow print{};

    QString name() const { return QString::fromLatin1(control); }
    // The controls that show the field: the radio buttons of a choice, else the control.
    QStringList controls() const;
};

// The hidden labels of the three extra attachments that close every record.
std::vector<FieldRow> attachmentRows();

// Export grid columns the user may or may not edit.
constexpr bool kReadOnly = true;
constexpr bool kEditable = false;

// The opening of every mandatory-field message.
inline const QString kMandatoryStart =
    QStringLiteral("Attenzione: per salvare la scheda è necessario indicare ");

class ArchiveDefinition final {
public:
    struct Identity {
        const char* name;        // of the layout
        const char* screenClass; // the archive's record screen
        const char* fileName;    // the archive file, or what follows the year for a yearly file
        bool yearly = false;     // one file per year
        int recordSize = 0;
    };

    // Throws std::logic_error when the rows do not add up to the record size.
    ArchiveDefinition(Identity identity, std::vector<FieldRow> rows);

    QString name() const { return QString::fromLatin1(m_identity.name); }
    QString screenClass() const { return QString::fromLatin1(m_identity.screenClass); }
    bool yearly() const { return m_identity.yearly; }
    // The archive file's name; `year` only for a yearly archive.
    QString fileName(const QString& year = {}) const;
    int recordSize() const { return m_identity.recordSize; }

    const std::vector<FieldRow>& rows() const { return m_rows; }
    const FieldRow* row(const QString& control) const;
    const RecordLayout& layout() const { return m_layout; }

    // The rows of each derived view, in the view's order.
    std::vector<const FieldRow*> mandatoryRows() const;
    std::vector<const FieldRow*> filterRows() const;
    std::vector<const FieldRow*> lineRows() const;
    std::vector<const FieldRow*> sheetRows() const;
    std::vector<const FieldRow*> printRows() const;

    // The record screen's Enter chains, each in its own order.
    QList<QStringList> enterChains() const;
    // The edits with the focus highlight, in record order.
    QStringList highlighted() const;
    // Calendar date fields and their caller tags, in record order.
    QList<QPair<QString, QString>> calendarFields() const;
    // Controls with a status-line hint of their own, in record order.
    QList<QPair<QString, QString>> fieldHints() const;
    // The flag field's check box, or "" for an archive without one.
    QString flagControl() const;
    // The date field on which a card falls due, or "" for an archive without one.
    QString expiryControl() const;
    // The edit a search filter is typed in.
    static QString filterEdit(const FieldRow& row);

private:
    Identity m_identity;
    std::vector<FieldRow> m_rows;
    RecordLayout m_layout;
};

const ArchiveDefinition& mailRegister();
const ArchiveDefinition& deeds();
const ArchiveDefinition& documents();

// The three archives: register, deeds, documents.
QList<const ArchiveDefinition*> all();

} // namespace archives

// The record layouts, read from the definitions: 3403, 3777 and 3991 bytes.
namespace layouts {
inline const RecordLayout& mailRegister()
{
    return archives::mailRegister().layout();
}
inline const RecordLayout& deeds()
{
    return archives::deeds().layout();
}
inline const RecordLayout& documents()
{
    return archives::documents().layout();
}

inline const QString kDeedsFile = archives::deeds().fileName();
inline const QString kDocumentsFile = archives::documents().fileName();
// The register file of a year: the year's text followed by ".prt".
inline QString registerFileName(const QString& year)
{
    return archives::mailRegister().fileName(year);
}
} // namespace layouts
