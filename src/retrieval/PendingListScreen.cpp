#include "PendingListScreen.h"

#include "CardListModel.h"
#include "CardSearch.h"
#include "shell/LongWork.h"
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

bool PendingListScreen::readPendingCards()
{
    const LineFormat& format = *setup().format;
    const PendingFilter pending(format.layout(), m_flagControl);
    std::vector<ListEntry> entries;
    bool complete = true;
    bool done = true;
    try {
        done = runLongWork(this, [&](Job& job) {
            ArchiveFile file;
            file.open(setup().archivePath(), format.layout().recordSize());
            collectLines(
                file, format, [&pending](const char* r) { return pending.accepts(r); }, entries, &job);
            file.close();
            setEntries(std::move(entries), &job);
        });
    } catch (const StorageError&) {
        complete = false;
    }
    if (!done) return false;
    if (!complete) {
        // The cards found so far are listed, and the list says it is not
        // whole: an archive that cannot be read must not look like one with
        // nothing pending.
        setEntries(std::move(entries));
        context().messages->plain(this, messages::kAccessFailure);
    }
    return true;
}

void PendingListScreen::formShow()
{
    // Read when shown, not when made: start-up makes one of each list and
    // must not wait on a large archive. A reading stopped by the user closes
    // the list, which would otherwise pass for one with nothing pending.
    if (!readPendingCards()) {
        QMetaObject::invokeMethod(this, &PendingListScreen::reject, Qt::QueuedConnection);
        return;
    }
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
