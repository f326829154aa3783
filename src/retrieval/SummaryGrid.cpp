/*
 * Backs the register summary grid: a table model whose rows hold the trimmed fields of register
 * cards dated within a period, kept packed as raw Windows-1252 bytes and decoded only when a cell
 * is asked for. Column 0 numbers the rows; each later column maps to the record field one place
 * before it. Edits go to a side map keyed by row and column and hide the read text without
 * touching the packed rows. While m_designed is set the grid shows kDesignedRows empty rows.
 * listPeriod replaces rows, edits and mode in one reset.
 */
#include "SummaryGrid.h"

#include "SummaryDate.h"
#include "archives/ArchiveDefinition.h"
#include "storage/ArchiveFile.h"
#include "storage/FieldCodec.h"
#include "storage/Job.h"
#include "storage/ParallelScan.h"
#include "storage/StorageError.h"
#include "storage/Win1252.h"

#include <QBrush>

#include <algorithm>
#include <cstring>

namespace {

// For each column an identifier, its header text, its width in pixels and whether it is read-only;
// read-only columns refuse setData and lack ItemIsEditable.
const SummaryGridModel::Column kColumnTable[SummaryGridModel::kColumns] = {
    {"colNum", "N.", 60, true},
    {"colNumero", "N. protocollo", 180, false},
    {"colTipologia", "Tipologia posta", 250, false},
    {"colDataReg", "Data registrazione", 150, true},
    {"colUfficio", "Ufficio", 250, true},
    {"colOperatore", "Operatore", 250, true},
    {"colCategoria", "Categoria", 250, true},
    {"colCollocazione", "Collocazione documento cartaceo", 300, false},
    {"colOggetto", "Oggetto", 300, false},
    {"colDataSpe", "Data spedizione", 180, false},
    {"colDataRic", "Data ricezione", 180, false},
    {"colFormato", "Formato", 250, false},
    {"colPagine", "N. pagine", 180, false},
    {"colRiferimenti", "Riferimenti", 300, false},
    {"colNote", "Note", 350, false},
    {"colMittente", "Mittente", 250, false},
    {"colRecapitoMit", "Recapito mittente", 250, false},
    {"colDestinatario", "Destinatario", 250, false},
    {"colRecapitoDes", "Recapito destinatario", 250, false},
};

constexpr int kFields = SummaryGridModel::kColumns - 1;

// Row in the high bits, column in the low 8, so keys stay distinct for columns below 256: row 3,
// column 5 gives 3 * 256 + 5 = 773.
std::uint64_t cellKey(int row, int column)
{
    return (std::uint64_t(row) << 8) | std::uint64_t(column);
}

} // namespace

SummaryGridModel::SummaryGridModel(QObject* parent) : QAbstractTableModel(parent) {}

const SummaryGridModel::Column& SummaryGridModel::column(int c)
{
    return kColumnTable[c];
}

int SummaryGridModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid()) return 0;
    return m_designed ? kDesignedRows : static_cast<int>(m_rows.rowCount());
}

int SummaryGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QString SummaryGridModel::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= kColumns) return {};
    // An edit wins over everything, even in designed mode, where every other cell is blank.
    if (auto it = m_edits.constFind(cellKey(row, column)); it != m_edits.constEnd()) return *it;
    if (m_designed) return {};
    // Column 0 is computed, 1-based, so row 0 shows "1"; it has no field of its own, hence column
    // - 1 below.
    if (column == 0) return QString::number(row + 1);
    const QByteArrayView text = m_rows.cell(static_cast<std::size_t>(row), column - 1);
    return win1252::decode(text.data(), text.size());
}

QVariant SummaryGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::AccessibleTextRole)
        return cell(index.row(), index.column());
    // Only the numbering column gets a background.
    if (role == Qt::BackgroundRole && index.column() == 0) return QBrush(QColor(0xFFE4E4EAu));
    return {};
}

bool SummaryGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Any role but EditRole, and any read-only column, is refused; the packed text of the row is
    // never changed.
    if (!index.isValid() || role != Qt::EditRole || column(index.column()).readOnly) return false;
    m_edits.insert(cellKey(index.row(), index.column()), value.toString());
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

QVariant SummaryGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumns)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) return QString::fromUtf8(column(section).header);
    if (role == Qt::SizeHintRole) return QSize(column(section).width, kRowHeight);
    return {};
}

Qt::ItemFlags SummaryGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!column(index.column()).readOnly) f |= Qt::ItemIsEditable;
    return f;
}

namespace {

// Appends the first 18 fields of a register record, trimmed.
void appendCard(PackedRows& rows, const char* record)
{
    const RecordLayout& layout = layouts::mailRegister();
    rows.beginRow();
    for (int f = 0; f < kFields; ++f) {
        const QByteArrayView text = field::significant(record + layout.offset(f), layout.field(f).width);
        rows.add(text.data(), static_cast<int>(text.size()));
    }
}

} // namespace

qsizetype SummaryGridModel::memoryUsed() const
{
    return m_rows.memoryUsed();
}

// Returns false only when nothing was listed, because the file could not be opened or holds no
// cards; the model is then left as it was, with m_readFailed telling the two apart. Otherwise the
// model is replaced, even after a read error partway through.
bool SummaryGridModel::listPeriod(const QString& path, QDate start, QDate end, int currentYear, int* skipped,
                                  Job* job)
{
    const RecordLayout& layout = layouts::mailRegister();
    const int dateOffset = layout.offset(layout.indexOf(QStringLiteral("txtDataReg")));
    const int dateWidth = layout.field(layout.indexOf(QStringLiteral("txtDataReg"))).width;
    int left = 0;
    ArchiveFile file;
    try {
        file.open(path, layout.recordSize());
        if (file.count() == 0) {
            file.close();
            m_readFailed = false;
            return false;
        }
    } catch (const StorageError&) {
        m_readFailed = true;
        return false;
    }

    // As day keys the range check is two integer comparisons, both ends included: 1 to 31 March
    // 2024 is 20240301 to 20240331.
    const int first = dayKey(start);
    const int last = dayKey(end);
    PackedRows rows(kFields);
    bool failed = false;
    try {
        // The rows are gathered on a thread of their own while the next cards are read.
        scanAlongside(file, job, [&](const char* record, std::int64_t) {
            const char* date = record + dateOffset;
            // The date field's first byte gives the length of the text that follows it, capped at
            // dateWidth: a length byte of 200 over a width of 12 reads 12 bytes.
            const std::optional<int> day = summaryDayKey(
                QByteArrayView(date + 1, std::min<int>(static_cast<unsigned char>(date[0]), dateWidth)),
                currentYear);
            // A card whose date does not parse is counted for the caller rather than listed.
            if (!day) {
                ++left;
                return;
            }
            if (first <= *day && *day <= last) appendCard(rows, record);
        });
        file.close();
    } catch (const StorageError&) {
        // The rows read so far stay.
        failed = true;
    }
    // Rows, edits and mode change inside one reset, so views never see a mix of old and new.
    beginResetModel();
    m_rows = std::move(rows);
    m_edits.clear();
    m_designed = false;
    m_readFailed = failed;
    endResetModel();
    // skipped is optional, and is filled even after a read error.
    if (skipped) *skipped = left;
    return true;
}
