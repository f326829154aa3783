#include "TfrmDaRegistrare.h"

#include "screens/RecordScreen.h"
#include "screens/TfrmAtti.h"
#include "shell/Screens.h"

QString TfrmDaRegistrare::lastKey;

namespace {

ListScreenSetup deedsPending(AppContext& ctx)
{
    ListScreenSetup s;
    s.screenClass = QStringLiteral("TfrmDaRegistrare");
    s.printTitle = QStringLiteral("Riepilogo atti e scritture da registrare");
    s.format = &lines::deedsLine();
    s.lastKey = &TfrmDaRegistrare::lastKey;
    s.archivePath = [&ctx] { return ctx.programFile(layouts::kDeedsFile); };
    s.receiver = [&ctx]() -> RecordScreen* {
        return ctx.screens ? qobject_cast<RecordScreen*>(static_cast<QWidget*>(ctx.screens->frmAtti))
                           : nullptr;
    };
    return s;
}

} // namespace

TfrmDaRegistrare::TfrmDaRegistrare(AppContext& ctx, QWidget* owner)
    : PendingListScreen(ctx, owner, QStringLiteral("frmDaRegistrare"),
                        QStringLiteral(" Riepilogo atti e scritture da registrare"), deedsPending(ctx),
                        archives::deeds().flagControl())
{
}
