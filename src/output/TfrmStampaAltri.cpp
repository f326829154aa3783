#include "TfrmStampaAltri.h"

#include "screens/TfrmAltri.h"
#include "shell/Screens.h"

TfrmStampaAltri::TfrmStampaAltri(AppContext& ctx, QWidget* owner)
    : CardPrintScreen(ctx, owner, QStringLiteral("frmStampaAltri"), report::documentsSheet())
{
}

QWidget* TfrmStampaAltri::cardScreen() const
{
    return context().screens ? context().screens->frmAltri : nullptr;
}
