#include "TfrmDaRegistrare.h"

#include "retrieval/PendingScan.h"
#include "storage/RecordLayout.h"

TfrmDaRegistrare::TfrmDaRegistrare(AppContext& ctx, QWidget* owner)
    : Dialog(ctx, owner, QStringLiteral("frmDaRegistrare"), QStringLiteral(" Riepilogo atti e scritture da registrare"), QSize(862, 560))
{
    formats::apply();
    // The list is filled at creation, so every start reads the whole archive
    // and leaves it in the program folder, empty when it was missing.
    m_pending = scanPending(ctx.programFile(layouts::kDeedsFile), layouts::deeds(), QStringLiteral("chkDaRegistrare"));
}
