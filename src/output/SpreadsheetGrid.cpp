/*
 * Shows the cards of one archive as a table model for the export grid, keeping each exported field
 * as Windows-1252 bytes in PackedRows and decoding a cell only when it is asked for. The
 * constructor turns the format's columns into byte spans of a record. load reads the file into a
 * fresh PackedRows and swaps it in under a single model reset. Edits live apart in m_edited, keyed
 * by row and column; cellText prefers them, while storedCell and forEachStoredCell let an exporter
 * take the loaded bytes directly.
 */
#include "SpreadsheetGrid.h"

#include "storage/ArchiveFile.h"
#include "storage/FieldCodec.h"
#include "storage/Job.h"
#include "storage/ParallelScan.h"
#include "storage/RecordLayout.h"
#include "storage/StorageError.h"
#include "storage/Win1252.h"

#include <algorithm>
#include <cstring>

namespace {

// Longer texts are also offered whole as the cell's tooltip, since the
// columns show only their beginning.
constexpr int kTooltipFrom = 30;

} // namespace

ArchiveGridModel::ArchiveGridModel(const SheetFormat& format, QObject* parent)
    : QAbstractTableModel(parent), m_format(format), m_fields(static_cast<int>(format.columns.size())),
      m_rows(m_fields)
{
    // m_spans follows the column order, so span i feeds grid column i + 1 and PackedRows cell i.
    for (const SheetColumn& c : format.columns) {
        const int width = format.layout->field(c.field).width;
        // PackedRows cannot hold a text longer than kLongestText; Q_ASSERT checks this only in
        // debug builds.
        Q_ASSERT(width <= PackedRows::kLongestText);
        m_spans.emplace_back(format.layout->offset(c.field), width);
    }
}

// Callers must wrap this in a model reset, as clear does, so that views drop their rows.
void ArchiveGridModel::resetRows()
{
    m_rows = PackedRows(m_fields);
    m_edited.clear();
}

void ArchiveGridModel::clear()
{
    beginResetModel();
    resetRows();
    endResetModel();
}

bool ArchiveGridModel::load(const QString& path, Job* job)
{
    const RecordLayout& layout = *m_format.layout;
    // Gathered aside: the grid changes only once the reading has ended.
    PackedRows rows(m_fields);
    // Only StorageError is caught here; any other exception leaves before the reset, so m_rows and
    // m_edited stay as they were.
    bool complete = true;
    try {
        ArchiveFile file;
        file.open(path, layout.recordSize());
        // The rows are gathered on a thread of their own while the next cards are read.
        scanAlongside(file, job, [&](const char* record, std::int64_t) { appendRecord(rows, record); });
        file.close();
    } catch (const StorageError&) {
        // The rows read before the failure are still kept: the swap below happens either way.
        complete = false;
    }
    beginResetModel();
    m_rows = std::move(rows);
    // Edit keys refer to row positions of the old rows, so every edit is dropped along with them.
    m_edited.clear();
    endResetModel();
    return complete;
}

void ArchiveGridModel::appendRecord(PackedRows& rows, const char* record) const
{
    rows.beginRow();
    for (const auto& [offset, width] : m_spans) {
        // Only the field's significant bytes are stored, bounded by its offset and width in the
        // record.
        const QByteArrayView text = field::significant(record + offset, width);
        rows.add(text.data(), static_cast<int>(text.size()));
    }
}

int ArchiveGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.rowCount());
}

int ArchiveGridModel::columnCount(const QModelIndex& parent) const
{
    // One more than the field count, for the position column 0.
    return parent.isValid() ? 0 : m_fields + 1;
}

QByteArrayView ArchiveGridModel::loaded(int row, int column) const
{
    // Column 0 is not stored, hence column - 1; callers check the bounds first.
    return m_rows.cell(static_cast<std::size_t>(row), column - 1);
}

std::optional<QByteArrayView> ArchiveGridModel::storedCell(int row, int column) const
{
    // Out of range gives an empty view, not nothing, so an exporter writes an empty cell rather
    // than asking the model.
    if (row < 0 || row >= rowCount() || column < 1 || column > m_fields) return QByteArrayView();
    // Key example: with 5 fields, row 2 column 3 is 2 * 5 + 2 = 12. An edit that leaves the text
    // unchanged still counts as edited.
    if (!m_edited.isEmpty() && m_edited.contains(key(row, column))) return std::nullopt;
    return loaded(row, column);
}

QString ArchiveGridModel::cellText(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column > m_fields) return {};
    // Rows are numbered from 1: row 0 shows "1".
    if (column == 0) return QString::number(row + 1);
    if (!m_edited.isEmpty()) {
        if (auto it = m_edited.constFind(key(row, column)); it != m_edited.constEnd()) return *it;
    }
    const QByteArrayView bytes = loaded(row, column);
    return win1252::decode(bytes.data(), bytes.size());
}

QVariant ArchiveGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cellText(index.row(), index.column());
    case Qt::ToolTipRole:
        if (index.column() > 0) {
            const QString text = cellText(index.row(), index.column());
            // Only texts longer than 30 characters get a tooltip: 31 characters gets one, 30 does
            // not.
            if (text.size() > kTooltipFrom) return text;
        }
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == 0) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant ArchiveGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display headers; section 0 is the position column.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > m_fields)
        return {};
    return section == 0 ? sheet::kNumberHeader : m_format.columns[section - 1].gridHeader;
}

Qt::ItemFlags ArchiveGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Column 0 is never editable, and neither is any column the format marks readOnly.
    if (index.column() > 0 && !m_format.columns[index.column() - 1].readOnly) f |= Qt::ItemIsEditable;
    return f;
}

bool ArchiveGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // An invalid index has no flags, so it is refused here as well.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    m_edited.insert(key(index.row(), index.column()), value.toString());
    // ToolTipRole changes too, since whether a tooltip shows depends on the text's length.
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole, Qt::ToolTipRole});
    return true;
}

qsizetype ArchiveGridModel::memoryUsed() const
{
    qsizetype edited = 0;
    for (const QString& s : m_edited)
        edited += s.capacity() * 2 + 32;
    return m_rows.memoryUsed() + edited;
}
