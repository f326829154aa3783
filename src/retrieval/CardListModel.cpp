/*
 * Serves a list view from lines kept as raw bytes, decoding only the rows asked for in data(). A
 * list is either one file's lines, when m_sourceOf is empty, or an all-years list. In the
 * all-years list, m_sourceOf runs parallel to m_entries and indexes m_sources, which holds the
 * year and path. setEntries sorts before resetting; setYearEntries keeps the order given. sortBy
 * moves the entries and their source indices through one permutation, so that each line keeps its
 * file.
 */
#include "CardListModel.h"

#include "ColumnSort.h"
#include "YearSearch.h"

#include <QBrush>
#include <QFontMetrics>
#include <QSize>

#include <algorithm>
#include <numeric>

CardListModel::CardListModel(QObject* parent) : QAbstractListModel(parent), m_font(lineFont()) {}

QFont CardListModel::lineFont()
{
    QFont f(QStringLiteral("Courier New"));
    f.setPointSize(12);
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    return f;
}

int CardListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent has no children.
    return parent.isValid() ? 0 : count();
}

QVariant CardListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count()) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return text(index.row());
    case Qt::FontRole:
        return m_font;
    case Qt::ForegroundRole:
        return QBrush(QColor(0xFF000000u));
    case Qt::SizeHintRole: {
        // The height is measured once, on the first request, and cached in the mutable member; it
        // is the font's height plus 2. For example, a font 18 high gives 20-high rows, each 1600
        // wide.
        if (m_rowHeight == 0) m_rowHeight = QFontMetrics(m_font).height() + 2;
        return QSize(kLineWidth, m_rowHeight);
    }
    default:
        return {};
    }
}

void CardListModel::setEntries(std::vector<ListEntry> entries, Job* job)
{
    // Sorting before beginResetModel leaves the view on the old rows during what may be a long
    // sort.
    sortEntries(entries, job);
    beginResetModel();
    m_entries = std::move(entries);
    // Swapping with an empty vector gives its memory back. An empty m_sourceOf also marks the list
    // as one file's list, so source() returns nullptr.
    std::vector<std::uint16_t>().swap(m_sourceOf);
    m_sources.clear();
    endResetModel();
}

void CardListModel::setYearEntries(std::vector<YearEntry> entries)
{
    beginResetModel();
    m_entries.clear();
    m_sourceOf.clear();
    m_sources.clear();
    m_entries.reserve(entries.size());
    m_sourceOf.reserve(entries.size());
    for (YearEntry& e : entries) {
        // A new source starts only when the path changes from the previous entry. Paths A, A, B, A
        // give sources 0, 0, 1, 2.
        if (m_sources.empty() || m_sources.back().path != e.path)
            m_sources.push_back(ListSource{e.year, e.path});
        m_sourceOf.push_back(static_cast<std::uint16_t>(m_sources.size() - 1));
        m_entries.push_back(std::move(e.entry));
    }
    endResetModel();
}

void CardListModel::clear()
{
    beginResetModel();
    m_entries.clear();
    // shrink_to_fit releases what a large list held when the screen closes.
    m_entries.shrink_to_fit();
    m_sourceOf.clear();
    m_sourceOf.shrink_to_fit();
    m_sources.clear();
    endResetModel();
}

const ListSource* CardListModel::source(int row) const
{
    if (m_sourceOf.empty() || row < 0 || row >= count()) return nullptr;
    return &m_sources[m_sourceOf[static_cast<size_t>(row)]];
}

int CardListModel::yearOf(std::size_t row) const
{
    // The year as a number, for sorting; 0 in a one-file list.
    return m_sourceOf.empty() ? 0 : m_sources[m_sourceOf[row]].year.toInt();
}

QString CardListModel::text(int row) const
{
    const QString line = lines::text(entry(row).line);
    if (const ListSource* s = source(row)) return s->year + QStringLiteral("  ") + line;
    return line;
}

QStringList CardListModel::texts() const
{
    QStringList out;
    out.reserve(count());
    for (int row = 0; row < count(); ++row)
        out.append(text(row));
    return out;
}

void CardListModel::sortBy(const ListColumn* column, Qt::SortOrder order)
{
    const std::size_t n = m_entries.size();
    std::vector<std::size_t> sorted;
    if (column) {
        // columnOrder returns the new order as indices into m_entries.
        sorted = columnOrder(
            n, [this](std::size_t i) -> const QByteArray& { return m_entries[i].line; }, *column, order,
            [this](std::size_t i) { return yearOf(i); });
    } else {
        sorted.resize(n);
        std::iota(sorted.begin(), sorted.end(), std::size_t(0));
        // stable_sort on the indices keeps equal years in their present order. Descending flips
        // the comparison instead of reversing the result, so ties keep their order in both
        // directions.
        std::stable_sort(sorted.begin(), sorted.end(), [&](std::size_t a, std::size_t b) {
            return order == Qt::AscendingOrder ? yearOf(a) < yearOf(b) : yearOf(b) < yearOf(a);
        });
    }
    beginResetModel();
    std::vector<ListEntry> entries;
    entries.reserve(n);
    std::vector<std::uint16_t> sources;
    sources.reserve(m_sourceOf.size());
    // Each line and its source index move by the same index. In a one-file list, sources stays
    // empty.
    for (std::size_t i : sorted) {
        entries.push_back(std::move(m_entries[i]));
        if (!m_sourceOf.empty()) sources.push_back(m_sourceOf[i]);
    }
    m_entries = std::move(entries);
    m_sourceOf = std::move(sources);
    endResetModel();
}
