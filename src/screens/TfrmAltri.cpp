#include "TfrmAltri.h"

#include "shell/TfrmAvvio.h"

TfrmAltri::TfrmAltri(AppContext& ctx) : FullScreen(ctx, QStringLiteral("frmAltri"), QStringLiteral(" Fascivo - Altri Documenti"))
{
    formats::apply();
}

void TfrmAltri::formClose() { returnToLauncher(); }
