#pragma once

#include <QAbstractTableModel>
#include <QDate>
#include <QHash>
#include <QString>

#include "storage/PackedRows.h"

class Job;

#include <cstdint>
#include <vector>

// The grid of the register summary: column 0 numbers the rows, columns 1 to
// 18 hold the first 18 fields of the register record, trimmed, in record
// order (the order the register's spreadsheet export writes). A fresh grid
// has ten empty rows. Cells of the columns that are not read-only can be
// edited; edits change only the grid.
//
// Each row keeps its 18 texts as the archive's bytes, packed (PackedRows),
// and is decoded only when a cell is asked for: years of cards stay small in
// memory.
class SummaryGridModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SummaryGridModel(QObject* parent = nullptr);

    static constexpr int kColumns = 19;
    static constexpr int kDesignedRows = 10;
    static constexpr int kRowHeight = 21;

    struct Column {
        const char* name;
        const char* header; // UTF-8
        int width;
        bool readOnly;
    };
    static const Column& column(int c);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QString cell(int row, int column) const;

    // Rows of the cards of a register file whose registration date lies in
    // [start, end]. Returns false, leaving the grid as it was, when the file
    // holds no card or cannot be opened. A card whose registration date is
    // not a date is left out; a file that fails half-way keeps the rows read
    // before. `skipped` counts the cards left out for their date. The rows
    // are gathered aside and take the grid's place at the end: when `job`
    // stops the reading, JobCancelled goes on to the caller and the grid is
    // left exactly as it was.
    bool listPeriod(const QString& path, QDate start, QDate end, int currentYear, int* skipped = nullptr,
                    Job* job = nullptr);
    // Whether the last listing met a file that could not be opened or read:
    // the grid then does not show the whole period.
    bool readFailed() const { return m_readFailed; }

    // Bytes held for the rows' texts and starts.
    qsizetype memoryUsed() const;

private:
    PackedRows m_rows{kColumns - 1};
    QHash<std::uint64_t, QString> m_edits;
    bool m_designed = true;
    bool m_readFailed = false;
};
