#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QVector>

#include <memory>

class QAbstractItemModel;
class QIODevice;
class Job;
class RecordLayout;

// The three spreadsheet formats, one per archive.
enum class SheetKind { Register, Deeds, Documents };

// One exported column: how the export grid shows it, how the spreadsheet
// heads it, and the card field it comes from.
struct SheetColumn {
    QString gridHeader;
    int gridWidth = 0;
    bool readOnly = false;
    QString sheetHeader;
    int sheetWidth = 0;
    int field = -1; // index in the archive's record layout
};

struct SheetFormat {
    SheetKind kind;
    const RecordLayout* layout = nullptr;
    QString fileName;             // written into the program folder
    QString worksheetName;        // of the archive's own export screen
    QVector<SheetColumn> columns; // grid columns 1..n, spreadsheet columns 1..n
};

const SheetFormat& sheetFormat(SheetKind kind);

// Grid column 0: the card's position in the file.
namespace sheet {
inline const QString kNumberHeader = QStringLiteral("N.");
constexpr int kNumberWidth = 60;
constexpr int kRowHeight = 21;
} // namespace sheet

// Writes the spreadsheet document, a single line of HTML with the Excel
// extensions, in Windows-1252, in pieces through a buffer.
//
// Cell texts are trimmed; `&`, `<` and `>` are written as entities, and a
// character that Windows-1252 lacks as a numeric reference, so that the
// spreadsheet shows exactly the card's text. Every data cell carries a class
// whose number format is text: no spreadsheet turns a protocol number like
// "0012" into 12, a date text into a date, or a text starting with "=" into
// a formula.
//
// Every write failure throws StorageError.
class SpreadsheetWriter final {
public:
    explicit SpreadsheetWriter(QIODevice& out);
    ~SpreadsheetWriter();
    SpreadsheetWriter(const SpreadsheetWriter&) = delete;
    SpreadsheetWriter& operator=(const SpreadsheetWriter&) = delete;

    // Everything up to and including the header row.
    void begin(const QString& worksheetName, const QVector<SheetColumn>& columns);
    void beginRow();
    void cell(QStringView text);
    // A cell whose text is already Windows-1252 bytes.
    void cell(QByteArrayView cp1252);
    void endRow();
    // Closes the table and the document and flushes the buffer.
    void finish();

    // The class name and the style rule of data cells.
    static const QByteArray kCellClass;
    static const QByteArray kStyle;

private:
    // Makes room for `bytes` more bytes, writing out what the buffer holds
    // when needed.
    void reserve(qsizetype bytes);
    void put(QByteArrayView bytes);
    void putEscaped(QByteArrayView cp1252);
    void putEscaped(QStringView text);
    void flush();

    QIODevice& m_out;
    std::unique_ptr<char[]> m_buffer;
    char* m_at;
    char* m_end;
};

// Writes the whole document for `grid`: every row, columns 1..n of `format`.
// Throws StorageError when writing fails, JobCancelled when `job` stops it.
void writeSpreadsheet(QIODevice& out, const SheetFormat& format, const QString& worksheetName,
                      const QAbstractItemModel& grid, Job* job = nullptr);
// The document in place of the file at `path`, whole or not at all: on a
// failure or a stop the file already there stays as it was.
void writeSpreadsheetFile(const QString& path, const SheetFormat& format, const QString& worksheetName,
                          const QAbstractItemModel& grid, Job* job = nullptr);
