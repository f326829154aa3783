#pragma once

#include <QApplication>
#include <QListView>
#include <QTest>

// Double-clicks a row of a list as a user would: brought into view, clicked,
// then double-clicked at its centre.
inline void doubleClick(QListView* list, int row)
{
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    QApplication::processEvents();
    const QPoint at = list->visualRect(index).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}
