#include "CardListModel.h"

#include <QBrush>
#include <QFontMetrics>
#include <QSize>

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
    return parent.isValid() ? 0 : count();
}

QVariant CardListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count()) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return lines::text(entry(index.row()).line);
    case Qt::FontRole:
        return m_font;
    case Qt::ForegroundRole:
        return QBrush(QColor(0xFF000000u));
    case Qt::SizeHintRole: {
        if (m_rowHeight == 0) m_rowHeight = QFontMetrics(m_font).height() + 2;
        return QSize(kLineWidth, m_rowHeight);
    }
    default:
        return {};
    }
}

void CardListModel::setEntries(std::vector<ListEntry> entries)
{
    sortEntries(entries);
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

void CardListModel::clear()
{
    beginResetModel();
    m_entries.clear();
    m_entries.shrink_to_fit();
    endResetModel();
}

QStringList CardListModel::texts() const
{
    QStringList out;
    out.reserve(count());
    for (const ListEntry& e : m_entries)
        out.append(lines::text(e.line));
    return out;
}
