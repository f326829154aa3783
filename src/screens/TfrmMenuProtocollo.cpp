#include "TfrmMenuProtocollo.h"

#include "screens/TfrmProtocollo.h"
#include "shell/Screens.h"
#include "shell/TfrmAvvio.h"
#include "storage/FieldCodec.h"

#include <QLabel>

TfrmMenuProtocollo::TfrmMenuProtocollo(AppContext& ctx)
    : FullScreen(ctx, QStringLiteral("frmMenuProtocollo"), QStringLiteral(" Fascivo - Protocollo Posta"))
{
    formats::apply();
    m_lblMemory = new QLabel(QStringLiteral("lblMemory"), container());
    m_lblMemory->setObjectName(QStringLiteral("lblMemory"));
    m_lblMemory->hide();
}

void TfrmMenuProtocollo::formShow() { m_lblMemory->setText(QStringLiteral("avvio")); }

void TfrmMenuProtocollo::formClose()
{
    const QString tag = field::trimmed(m_lblMemory->text());
    if (tag == QLatin1String("avvio"))
        returnToLauncher();
    else if (tag == QLatin1String("protocollo"))
        context().screens->frmProtocollo->showMaximized();
}
