#include "PendingListScreen.h"

#include "CardListModel.h"
#include "CardSearch.h"
#include "storage/ArchiveFile.h"
#include "storage/StorageError.h"

#include <QLineEdit>
#include <QListView>
#include <QPushButton>

#include <algorithm>

PendingListScreen::PendingListScreen(AppContext& ctx, QWidget* owner, const QString& objectName,
                                     const QString& caption, ListScreenSetup listSetup,
                                     const QString& flagControl)
    : CardListScreen(ctx, owner, objectName, caption, std::move(listSetup))
{
    setTabOrder(txtTrova, lstRecords);
    setTabOrder(lstRecords, btnStampa);
    setTabOrder(btnStampa, btnTrova);
    setTabOrder(btnTrova, btnChiudi);
    installConventions();

    setup().lastKey->clear();
    txtTrova->clear();
    // Filled at creation, so every start reads the whole archive and leaves
    // it in the program folder, empty when it was missing.
    const LineFormat& format = *setup().format;
    const PendingFilter pending(format.layout(), flagControl);
    std::vector<ListEntry> entries;
    try {
        ArchiveFile file;
        file.open(setup().archivePath(), format.layout().recordSize());
        collectLines(
            file, format, [&pending](const char* r) { return pending.accepts(r); }, entries);
        file.close();
    } catch (const StorageError&) {
        // The list opens with the cards found so far.
    }
    setEntries(std::move(entries));
    txtTrova->setFocus(Qt::OtherFocusReason);
}

void PendingListScreen::formShow()
{
    txtTrova->setFocus(Qt::OtherFocusReason);
}

QList<std::int64_t> PendingListScreen::pendingPositions() const
{
    QList<std::int64_t> out;
    for (int i = 0; i < model()->count(); ++i)
        out.append(model()->entry(i).position);
    std::sort(out.begin(), out.end());
    return out;
}
