#include "TfrmInfo.h"

TfrmInfo::TfrmInfo(AppContext& ctx, QWidget* owner)
    : Dialog(ctx, owner, QStringLiteral("frmInfo"), QString::fromUtf8(" Informazioni su Fascivo"), QSize(473, 579))
{
}
