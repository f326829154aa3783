#include "TfrmProtocollo.h"

#include "shell/TfrmAvvio.h"

TfrmProtocollo::TfrmProtocollo(AppContext& ctx) : FullScreen(ctx, QStringLiteral("frmProtocollo"), QStringLiteral(" Fascivo - Protocollo Posta"))
{
    formats::apply();
}

void TfrmProtocollo::formClose() { returnToLauncher(); }
