#include "TfrmSplash.h"

TfrmSplash::TfrmSplash(AppContext& ctx, QWidget* owner)
    : Dialog(ctx, owner, QStringLiteral("frmSplash"), QString::fromUtf8(" Fascivo - Software realizzato da Fascivo Software"), QSize(661, 467))
{
}
