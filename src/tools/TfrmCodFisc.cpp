#include "TfrmCodFisc.h"

TfrmCodFisc::TfrmCodFisc(AppContext& ctx, QWidget* owner)
    : Dialog(ctx, owner, QStringLiteral("frmCodFisc"), QString::fromUtf8(" Controllo codice fiscale"), QSize(478, 254))
{
}
