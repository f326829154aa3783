#include "TfrmTrovaAtti.h"

TfrmTrovaAtti::TfrmTrovaAtti(AppContext& ctx, QWidget* owner)
    : Dialog(ctx, owner, QStringLiteral("frmTrovaAtti"), QString::fromUtf8(" Trova atti e scritture in archivio"), QSize(862, 560))
{
}
