#pragma once

#include "CardLines.h"

#include <QAbstractListModel>
#include <QFont>
#include <QStringList>

#include <vector>

// The lines of a result list, in list order, each with the position of the
// card it was built from. Lines are kept as the archive's bytes and decoded
// only for the rows on view, so a list of years of cards stays small and
// scrolls at once. Every row has the same look: Courier New 12, black, laid
// out 1600 units wide so that long lines scroll sideways.
class CardListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    explicit CardListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Replaces the lines; `entries` are sorted into list order first.
    void setEntries(std::vector<ListEntry> entries);
    void clear();

    const ListEntry& entry(int row) const { return m_entries[static_cast<size_t>(row)]; }
    int count() const { return static_cast<int>(m_entries.size()); }
    // The texts of every line, in list order.
    QStringList texts() const;

    static constexpr int kLineWidth = 1600;
    static QFont lineFont();

private:
    std::vector<ListEntry> m_entries;
    QFont m_font;
    mutable int m_rowHeight = 0;
};
