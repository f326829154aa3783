#include "TfrmDaCompletare.h"

#include "screens/RecordScreen.h"
#include "screens/TfrmAltri.h"
#include "shell/Screens.h"

QString TfrmDaCompletare::lastKey;

namespace {

ListScreenSetup documentsPending(AppContext& ctx)
{
    ListScreenSetup s;
    s.screenClass = QStringLiteral("TfrmDaCompletare");
    s.printTitle = QStringLiteral("Riepilogo documenti da completare");
    s.format = &lines::documentsLine();
    s.lastKey = &TfrmDaCompletare::lastKey;
    s.archivePath = [&ctx] { return ctx.programFile(layouts::kDocumentsFile); };
    s.receiver = [&ctx]() -> RecordScreen* {
        return ctx.screens ? qobject_cast<RecordScreen*>(static_cast<QWidget*>(ctx.screens->frmAltri))
                           : nullptr;
    };
    return s;
}

} // namespace

TfrmDaCompletare::TfrmDaCompletare(AppContext& ctx, QWidget* owner)
    : PendingListScreen(ctx, owner, QStringLiteral("frmDaCompletare"),
                        QStringLiteral(" Riepilogo documenti da completare"), documentsPending(ctx),
                        archives::documents().flagControl())
{
}
