#include "TfrmRiepProtocollo.h"

TfrmRiepProtocollo::TfrmRiepProtocollo(AppContext& ctx, QWidget* owner)
    : Dialog(ctx, owner, QStringLiteral("frmRiepProtocollo"), QString::fromUtf8(" Riepilogo protocollo per intervallo di tempo"), QSize(953, 620))
{
}
