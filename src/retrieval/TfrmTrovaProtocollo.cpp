#include "TfrmTrovaProtocollo.h"

TfrmTrovaProtocollo::TfrmTrovaProtocollo(AppContext& ctx, QWidget* owner)
    : Dialog(ctx, owner, QStringLiteral("frmTrovaProtocollo"), QString::fromUtf8(" Trova documenti protocollati"), QSize(862, 560))
{
}
