#include "TfrmTrovaProtocollo.h"

#include "screens/TfrmProtocollo.h"
#include "shell/Screens.h"
#include "storage/FieldCodec.h"

#include <QLabel>

QString TfrmTrovaProtocollo::lastKey;

namespace {

SearchSetup registerSearch(AppContext& ctx)
{
    SearchSetup s;
    s.list.screenClass = QStringLiteral("TfrmTrovaProtocollo");
    s.list.printTitle = QStringLiteral("Protocollo documenti");
    s.list.format = &lines::registerLine();
    s.list.lastKey = &TfrmTrovaProtocollo::lastKey;
    // The year's register that the year selection opened.
    s.list.archivePath = [&ctx] {
        TfrmProtocollo* screen = ctx.screens ? ctx.screens->frmProtocollo : nullptr;
        return screen ? field::trimmed(screen->lblFile->text()) : QString();
    };
    s.list.receiver = [&ctx]() -> RecordScreen* {
        return ctx.screens ? ctx.screens->frmProtocollo : nullptr;
    };
    s.callerTag = QStringLiteral("protocollo");
    s.filters = filtersOf(archives::mailRegister());
    return s;
}

} // namespace

TfrmTrovaProtocollo::TfrmTrovaProtocollo(AppContext& ctx, QWidget* owner)
    : SearchScreen(ctx, owner, QStringLiteral("frmTrovaProtocollo"),
                   QStringLiteral(" Trova documenti protocollati"), registerSearch(ctx))
{
}
