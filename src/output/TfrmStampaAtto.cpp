#include "TfrmStampaAtto.h"

TfrmStampaAtto::TfrmStampaAtto(AppContext& ctx, QWidget* owner)
    : Dialog(ctx, owner, QStringLiteral("frmStampaAtto"), QString::fromUtf8(" Stampa scheda"), QSize(364, 287))
{
}
