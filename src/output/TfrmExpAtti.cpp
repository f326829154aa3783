#include "TfrmExpAtti.h"

TfrmExpAtti::TfrmExpAtti(AppContext& ctx, QWidget* owner)
    : Dialog(ctx, owner, QStringLiteral("frmExpAtti"), QString::fromUtf8(" Esporta archivio atti e scritture in Microsoft Excel"), QSize(862, 560))
{
}
