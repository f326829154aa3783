#include "TfrmAtti.h"

#include "shell/TfrmAvvio.h"

TfrmAtti::TfrmAtti(AppContext& ctx) : FullScreen(ctx, QStringLiteral("frmAtti"), QStringLiteral(" Fascivo - Atti e Scritture"))
{
    formats::apply();
}

void TfrmAtti::formClose() { returnToLauncher(); }
