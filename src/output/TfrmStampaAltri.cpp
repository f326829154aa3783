/*
 * Card print screen for the documents archive, printed on the documents sheet.
 */
#include "TfrmStampaAltri.h"

TfrmStampaAltri::TfrmStampaAltri(AppContext& ctx, QWidget* owner, std::optional<Record> card)
    : CardPrintScreen(ctx, owner, QStringLiteral("frmStampaAltri"), report::documentsSheet(), std::move(card))
{
}
