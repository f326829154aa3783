#include "TfrmTrovaAltri.h"

#include "screens/RecordScreen.h"
#include "screens/TfrmAltri.h"
#include "shell/Screens.h"

QString TfrmTrovaAltri::lastKey;

namespace {

SearchSetup documentsSearch(AppContext& ctx)
{
    SearchSetup s;
    s.list.screenClass = QStringLiteral("TfrmTrovaAltri");
    s.list.printTitle = QStringLiteral("Riepilogo documenti");
    s.list.format = &lines::documentsLine();
    s.list.lastKey = &TfrmTrovaAltri::lastKey;
    s.list.archivePath = [&ctx] { return ctx.programFile(layouts::kDocumentsFile); };
    s.list.receiver = [&ctx]() -> RecordScreen* {
        return ctx.screens ? qobject_cast<RecordScreen*>(static_cast<QWidget*>(ctx.screens->frmAltri))
                           : nullptr;
    };
    s.callerTag = QStringLiteral("altri");
    s.filters = filtersOf(archives::documents());
    return s;
}

} // namespace

TfrmTrovaAltri::TfrmTrovaAltri(AppContext& ctx, QWidget* owner)
    : SearchScreen(ctx, owner, QStringLiteral("frmTrovaAltri"),
                   QStringLiteral(" Trova documenti in archivio"), documentsSearch(ctx))
{
}
