#include "TfrmExpAltri.h"

TfrmExpAltri::TfrmExpAltri(AppContext& ctx, QWidget* owner)
    : Dialog(ctx, owner, QStringLiteral("frmExpAltri"), QString::fromUtf8(" Esporta archivio altri documenti in Microsoft Excel"), QSize(862, 560))
{
}
