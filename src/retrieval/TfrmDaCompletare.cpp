#include "TfrmDaCompletare.h"

#include "retrieval/PendingScan.h"
#include "storage/RecordLayout.h"

TfrmDaCompletare::TfrmDaCompletare(AppContext& ctx, QWidget* owner)
    : Dialog(ctx, owner, QStringLiteral("frmDaCompletare"), QStringLiteral(" Riepilogo documenti da completare"), QSize(862, 560))
{
    formats::apply();
    // The list is filled at creation, so every start reads the whole archive
    // and leaves it in the program folder, empty when it was missing.
    m_pending = scanPending(ctx.programFile(layouts::kDocumentsFile), layouts::documents(), QStringLiteral("chkDaCompletare"));
}
