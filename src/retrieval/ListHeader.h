#pragma once

#include <QHeaderView>
#include <QVector>

class QAbstractItemView;
class QStandardItemModel;

// A column of a list of fixed-column lines: its caption, and where it stands
// in the line, in characters.
struct HeaderColumn {
    QString caption;
    int start = 0; // the first character of the column's piece, after the blanks before it
};

// The column headers over a list of fixed-column lines: one section over each
// column, as wide as the column's characters in the list's font, scrolled
// sideways with the list. A click on a section, or Ctrl and the column's
// number, asks to sort by that column; asking again for the same column
// reverses the order. The keys work while the header is on view. No section is marked until the list is first
// sorted.
class ListHeader final : public QHeaderView {
    Q_OBJECT
public:
    ListHeader(const QString& objectName, QAbstractItemView* list, const QVector<HeaderColumn>& columns,
               QWidget* parent);

    // Places the header on the list's top edge, taking its height from the list.
    void placeOver(QAbstractItemView* list);

    // Sorts by `section` as a click on it does.
    void sortSection(int section);
    int sortedSection() const { return m_section; }
    Qt::SortOrder sortedOrder() const { return m_order; }
    // Forgets the order shown: the list is back in its own order.
    void clearOrder();

    // The hint shared by every list with headers.
    static inline const QString kHint = QStringLiteral(
        "Fai clic sull'intestazione di una colonna (o premi Ctrl e il numero della colonna) per "
        "ordinare l'elenco; un nuovo clic inverte l'ordine.");

signals:
    void sortRequested(int section, Qt::SortOrder order);

private:
    static constexpr int kLineWidth = 1600; // as the lines are laid out
    static constexpr int kLastWidth = 160;
    QStandardItemModel* m_columns;
    int m_section = -1;
    Qt::SortOrder m_order = Qt::AscendingOrder;
};
