#include "TfrmNumerazione.h"

TfrmNumerazione::TfrmNumerazione(AppContext& ctx, QWidget* owner)
    : Dialog(ctx, owner, QStringLiteral("frmNumerazione"), QString::fromUtf8(" Impostazione inizio numerazione"), QSize(420, 373))
{
}
