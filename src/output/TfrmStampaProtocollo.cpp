#include "TfrmStampaProtocollo.h"

#include "screens/TfrmProtocollo.h"
#include "shell/Screens.h"

TfrmStampaProtocollo::TfrmStampaProtocollo(AppContext& ctx, QWidget* owner)
    : CardPrintScreen(ctx, owner, QStringLiteral("frmStampaProtocollo"), report::registerSheet())
{
}

QWidget* TfrmStampaProtocollo::cardScreen() const
{
    return context().screens ? context().screens->frmProtocollo : nullptr;
}

QString TfrmStampaProtocollo::valueFor(const QString& memo) const
{
    if (memo == QLatin1String("txtFormato"))
        return report::registerFormatText(editText(QStringLiteral("txtFormato")),
                                          editText(QStringLiteral("txtPagine")));
    return CardPrintScreen::valueFor(memo);
}
