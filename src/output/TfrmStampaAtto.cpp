#include "TfrmStampaAtto.h"

#include "screens/TfrmAtti.h"
#include "shell/Screens.h"

TfrmStampaAtto::TfrmStampaAtto(AppContext& ctx, QWidget* owner)
    : CardPrintScreen(ctx, owner, QStringLiteral("frmStampaAtto"), report::deedsSheet())
{
}

QWidget* TfrmStampaAtto::cardScreen() const
{
    return context().screens ? context().screens->frmAtti : nullptr;
}
