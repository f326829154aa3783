#include "TfrmPartitaIva.h"

#include <QLineEdit>

TfrmPartitaIva::TfrmPartitaIva(AppContext& ctx, QWidget* owner)
    : Dialog(ctx, owner, QStringLiteral("frmPartitaIva"), QString::fromUtf8(" Controllo partita IVA"), QSize(480, 254))
{
    txtPartitaIva = new QLineEdit(this);
    txtPartitaIva->setObjectName(QStringLiteral("txtPartitaIva"));
}
