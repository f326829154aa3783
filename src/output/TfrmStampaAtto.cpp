/*
 * Card print screen for the deeds archive, printed on the deeds sheet.
 */
#include "TfrmStampaAtto.h"

TfrmStampaAtto::TfrmStampaAtto(AppContext& ctx, QWidget* owner, std::optional<Record> card)
    : CardPrintScreen(ctx, owner, QStringLiteral("frmStampaAtto"), report::deedsSheet(), std::move(card))
{
}
