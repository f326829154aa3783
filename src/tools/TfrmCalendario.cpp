#include "TfrmCalendario.h"

TfrmCalendario::TfrmCalendario(AppContext& ctx, QWidget* owner)
    : Dialog(ctx, owner, QStringLiteral("frmCalendario"), QString::fromUtf8(" Importazione data"), QSize(253, 294))
{
}
