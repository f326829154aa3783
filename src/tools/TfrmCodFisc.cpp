#include "TfrmCodFisc.h"

#include <QLineEdit>

TfrmCodFisc::TfrmCodFisc(AppContext& ctx, QWidget* owner)
    : Dialog(ctx, owner, QStringLiteral("frmCodFisc"), QString::fromUtf8(" Controllo codice fiscale"), QSize(478, 254))
{
    txtCodFisc = new QLineEdit(this);
    txtCodFisc->setObjectName(QStringLiteral("txtCodFisc"));
}
