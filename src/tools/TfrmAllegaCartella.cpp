#include "TfrmAllegaCartella.h"

TfrmAllegaCartella::TfrmAllegaCartella(AppContext& ctx, QWidget* owner)
    : Dialog(ctx, owner, QStringLiteral("frmAllegaCartella"), QString::fromUtf8(" Allega file"), QSize(634, 534))
{
}
