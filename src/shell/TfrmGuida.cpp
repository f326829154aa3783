#include "TfrmGuida.h"

TfrmGuida::TfrmGuida(AppContext& ctx, QWidget* owner)
    : Dialog(ctx, owner, QStringLiteral("frmGuida"), QString::fromUtf8(" Guida all'utilizzo del software"), QSize(670, 572))
{
}

void TfrmGuida::showTopic(AppContext& ctx, QWidget* owner, const QString& title)
{
    Q_UNUSED(title);
    openDialog<TfrmGuida>(ctx, owner);
}
