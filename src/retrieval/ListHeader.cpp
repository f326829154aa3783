#include "ListHeader.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QScrollBar>
#include <QShortcut>
#include <QStandardItemModel>
#include <QStyle>

#include <algorithm>

ListHeader::ListHeader(const QString& objectName, QAbstractItemView* list,
                       const QVector<HeaderColumn>& columns, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), m_columns(new QStandardItemModel(0, int(columns.size()), this))
{
    setObjectName(objectName);
    setAccessibleName(QStringLiteral("Intestazioni delle colonne dell'elenco"));
    setAccessibleDescription(kHint);
    setToolTip(kHint);
    QStringList captions;
    for (const HeaderColumn& c : columns)
        captions.append(c.caption);
    m_columns->setHorizontalHeaderLabels(captions);
    setModel(m_columns);
    setSectionsClickable(true);
    setSectionsMovable(false);
    setHighlightSections(false);
    setSortIndicatorShown(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setMinimumSectionSize(8);
    setStretchLastSection(false);

    // Each section as wide as its characters in the list's font, the first
    // taking the view's margin before the text. The edges are placed where
    // the characters fall, so that rounding does not add up along the line.
    const QFontMetricsF metrics(list->font());
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    auto edge = [&](int chars) {
        return chars == 0 ? 0 : margin + qRound(metrics.horizontalAdvance(QString(chars, QLatin1Char('M'))));
    };
    int used = 0;
    for (int i = 0; i + 1 < columns.size(); ++i) {
        const int end = edge(columns[i + 1].start);
        resizeSection(i, end - used);
        used = end;
    }
    // The last, the tail of the line, as far as the lines are laid out.
    if (!columns.isEmpty()) resizeSection(int(columns.size()) - 1, std::max(kLastWidth, kLineWidth - used));
    connect(list->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { setOffset(value); });
    connect(this, &QHeaderView::sectionClicked, this, &ListHeader::sortSection);

    // Ctrl and a column's number, while the header is on view in the active
    // window: a search screen shows its filters first.
    const Qt::Key keys[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5,
                            Qt::Key_6, Qt::Key_7, Qt::Key_8, Qt::Key_9};
    for (int i = 0; i < int(columns.size()) && i < 9; ++i) {
        auto* key = new QShortcut(QKeySequence(Qt::CTRL | keys[i]), this);
        key->setContext(Qt::WindowShortcut);
        connect(key, &QShortcut::activated, this, [this, i] { sortSection(i); });
    }
}

void ListHeader::placeOver(QAbstractItemView* list)
{
    const int height = sizeHint().height();
    const QRect r = list->geometry();
    const int frame = list->frameWidth();
    setGeometry(r.x() + frame, r.y(), r.width() - 2 * frame - list->verticalScrollBar()->sizeHint().width(),
                height);
    list->setGeometry(r.x(), r.y() + height, r.width(), r.height() - height);
}

void ListHeader::sortSection(int section)
{
    if (section < 0 || section >= count()) return;
    m_order =
        section == m_section && m_order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_section = section;
    setSortIndicatorShown(true);
    setSortIndicator(section, m_order);
    emit sortRequested(section, m_order);
}

void ListHeader::clearOrder()
{
    m_section = -1;
    m_order = Qt::AscendingOrder;
    setSortIndicatorShown(false);
}
