#include "TfrmStampaAltri.h"

TfrmStampaAltri::TfrmStampaAltri(AppContext& ctx, QWidget* owner)
    : Dialog(ctx, owner, QStringLiteral("frmStampaAltri"), QString::fromUtf8(" Stampa scheda"), QSize(364, 287))
{
}
