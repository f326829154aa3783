#pragma once

#include "CardLines.h"

#include <QAbstractListModel>
#include <QFont>
#include <QStringList>

#include <cstdint>
#include <vector>

struct ListColumn;
struct YearEntry;

// The register file that a line of an all-years list was read from.
struct ListSource {
    QString year;
    QString path;
};

// The lines of a result list, in list order, each with the position of the
// card it was built from. Lines are kept as the archive's bytes and decoded
// only for the rows on view, so a list of years of cards stays small and
// scrolls at once. Every row has the same look: Courier New 12, black, laid
// out 1600 units wide so that long lines scroll sideways.
//
// A list of every register year shows each line after its year, and keeps
// the file each line came from.
class CardListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    explicit CardListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Replaces the lines; `entries` are sorted into list order first, as
    // part of `job` when there is one (a stop leaves the lines as they were).
    void setEntries(std::vector<ListEntry> entries, Job* job = nullptr);
    // Replaces the lines with those of several register years, in the order given.
    void setYearEntries(std::vector<YearEntry> entries);
    void clear();

    const ListEntry& entry(int row) const { return m_entries[static_cast<size_t>(row)]; }
    int count() const { return static_cast<int>(m_entries.size()); }
    // The file a line was read from; nullptr in a list of one file.
    const ListSource* source(int row) const;
    bool hasYears() const { return !m_sources.empty(); }
    // The text of a line as shown: its year first in an all-years list.
    QString text(int row) const;
    // The texts of every line, in the order shown.
    QStringList texts() const;

    // Sorts the lines by a column of theirs (ColumnSort), or by their year
    // when `column` is null; equal keys keep their order.
    void sortBy(const ListColumn* column, Qt::SortOrder order);

    // What comes before the line in an all-years list: the year and two blanks.
    static constexpr int kYearWidth = 6;
    static constexpr int kLineWidth = 1600;
    static QFont lineFont();

private:
    int yearOf(std::size_t row) const;

    std::vector<ListEntry> m_entries;
    std::vector<std::uint16_t> m_sourceOf; // index in m_sources, one per line; empty for one file
    std::vector<ListSource> m_sources;
    QFont m_font;
    mutable int m_rowHeight = 0;
};
