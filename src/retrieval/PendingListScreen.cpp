#include "PendingListScreen.h"

#include "CardListModel.h"
#include "CardSearch.h"
#include "shell/Messages.h"
#include "shell/Services.h"
#include "storage/ArchiveFile.h"
#include "storage/StorageError.h"

#include <QLineEdit>
#include <QListView>
#include <QPushButton>

#include <algorithm>

PendingListScreen::PendingListScreen(AppContext& ctx, QWidget* owner, const QString& objectName,
                                     const QString& caption, ListScreenSetup listSetup,
                                     const QString& flagControl)
    : CardListScreen(ctx, owner, objectName, caption, std::move(listSetup)), m_flagControl(flagControl)
{
    setTabOrder(txtTrova, lstRecords);
    setTabOrder(lstRecords, btnStampa);
    setTabOrder(btnStampa, btnTrova);
    setTabOrder(btnTrova, btnChiudi);
    installConventions();

    setup().lastKey->clear();
    txtTrova->clear();
    txtTrova->setFocus(Qt::OtherFocusReason);
}

void PendingListScreen::readPendingCards()
{
    const LineFormat& format = *setup().format;
    const PendingFilter pending(format.layout(), m_flagControl);
    std::vector<ListEntry> entries;
    bool complete = true;
    try {
        ArchiveFile file;
        file.open(setup().archivePath(), format.layout().recordSize());
        collectLines(
            file, format, [&pending](const char* r) { return pending.accepts(r); }, entries);
        file.close();
    } catch (const StorageError&) {
        complete = false;
    }
    // The cards found so far are listed, and the list says it is not whole:
    // an archive that cannot be read must not look like one with nothing
    // pending.
    setEntries(std::move(entries));
    if (!complete) context().messages->plain(this, messages::kAccessFailure);
}

void PendingListScreen::formShow()
{
    // Read when shown, not when made: start-up makes one of each list and
    // must not wait on a large archive.
    readPendingCards();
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
