#include "TfrmExpProtocollo.h"

TfrmExpProtocollo::TfrmExpProtocollo(AppContext& ctx, QWidget* owner)
    : Dialog(ctx, owner, QStringLiteral("frmExpProtocollo"), QString::fromUtf8(" Esporta protocollo posta in Microsoft Excel"), QSize(862, 560))
{
}
