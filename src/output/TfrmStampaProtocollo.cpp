#include "TfrmStampaProtocollo.h"

TfrmStampaProtocollo::TfrmStampaProtocollo(AppContext& ctx, QWidget* owner)
    : Dialog(ctx, owner, QStringLiteral("frmStampaProtocollo"), QString::fromUtf8(" Stampa scheda"), QSize(364, 287))
{
}
