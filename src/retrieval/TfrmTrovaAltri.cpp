#include "TfrmTrovaAltri.h"

TfrmTrovaAltri::TfrmTrovaAltri(AppContext& ctx, QWidget* owner)
    : Dialog(ctx, owner, QStringLiteral("frmTrovaAltri"), QString::fromUtf8(" Trova documenti in archivio"), QSize(862, 560))
{
}
