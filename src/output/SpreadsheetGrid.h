#pragma once

#include "SpreadsheetFormat.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QHash>

#include "storage/PackedRows.h"

class Job;

#include <memory>
#include <optional>
#include <vector>

// The rows of an export grid: column 0 holds the card's position in the file,
// columns 1..n the exported fields. The texts stay as the archive stores them,
// Windows-1252 and trimmed, packed (PackedRows), so that a large archive costs
// little more than its text and nothing is ever moved; a cell is converted
// only when shown.
//
// Cells of the columns that are not read-only can be edited in place; an edit
// changes the grid, and so what the spreadsheet receives, never the archive.
class ArchiveGridModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ArchiveGridModel(const SheetFormat& format, QObject* parent = nullptr);

    const SheetFormat& format() const { return m_format; }

    // Replaces the rows with the cards of the archive at `path`, in file
    // order; a missing file is created empty. False when the file could not be
    // opened or read to the end: the rows read before then stay. The rows are
    // gathered aside and take the grid's place at the end: when `job` stops
    // the reading, JobCancelled goes on to the caller and the grid is left
    // exactly as it was.
    bool load(const QString& path, Job* job = nullptr);
    void clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The text of cell (row, column >= 1) as loaded, in Windows-1252; nothing
    // when the cell has been edited since.
    std::optional<QByteArrayView> storedCell(int row, int column) const;
    // Calls `take(QByteArrayView)` with the stored text of each column 1..n
    // of `row` in turn, when no cell has been edited; otherwise calls nothing
    // and returns false, and the cells are to be read one by one.
    template <class Take> bool forEachStoredCell(int row, Take&& take) const
    {
        if (!m_edited.isEmpty() || row < 0 || row >= rowCount()) return false;
        m_rows.forEachCell(static_cast<std::size_t>(row), take);
        return true;
    }
    QString cellText(int row, int column) const;

    // Bytes held for the texts, the end marks and the row starts.
    qsizetype memoryUsed() const;

private:
    // Adds one card at the bottom of `rows` from a whole record of the format's layout.
    void appendRecord(PackedRows& rows, const char* record) const;
    qint64 key(int row, int column) const { return qint64(row) * m_fields + (column - 1); }
    QByteArrayView loaded(int row, int column) const;

    void resetRows();

    const SheetFormat& m_format;
    int m_fields;
    std::vector<std::pair<int, int>> m_spans; // offset and width of each exported field
    PackedRows m_rows;
    QHash<qint64, QString> m_edited;
};
