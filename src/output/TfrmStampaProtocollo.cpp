/*
 * Card print screen for the register, printed on the register sheet. The row whose memo is
 * txtFormato prints a text composed from the card's format and pages fields; every other memo
 * falls back to the base lookup.
 */
#include "TfrmStampaProtocollo.h"

TfrmStampaProtocollo::TfrmStampaProtocollo(AppContext& ctx, QWidget* owner, std::optional<Record> card)
    : CardPrintScreen(ctx, owner, QStringLiteral("frmStampaProtocollo"), report::registerSheet(),
                      std::move(card))
{
}

QString TfrmStampaProtocollo::valueFor(const QString& memo) const
{
    if (memo == QLatin1String("txtFormato"))
        return report::registerFormatText(fieldText(QStringLiteral("txtFormato")),
                                          fieldText(QStringLiteral("txtPagine")));
    return CardPrintScreen::valueFor(memo);
}
