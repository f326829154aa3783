/*
 * Builds the pending-documents list screen by handing PendingListScreen a setup with the screen
 * class, print title, documents line format, class-wide quick-find key and documents archive path,
 * plus the documents archive's flag control.
 */
#include "TfrmDaCompletare.h"

#include "storage/RecordLayout.h"

QString TfrmDaCompletare::lastKey;

namespace {

ListScreenSetup documentsPending(AppContext& ctx)
{
    ListScreenSetup s;
    s.screenClass = QStringLiteral("TfrmDaCompletare");
    s.printTitle = QStringLiteral("Riepilogo documenti da completare");
    s.format = &lines::documentsLine();
    s.lastKey = &TfrmDaCompletare::lastKey;
    // The lambda holds ctx by reference and asks for the path each time it runs, so the AppContext
    // must outlive every call of it.
    s.archivePath = [&ctx] { return ctx.programFile(layouts::kDocumentsFile); };
    return s;
}

} // namespace

TfrmDaCompletare::TfrmDaCompletare(AppContext& ctx, QWidget* owner)
    : PendingListScreen(ctx, owner, QStringLiteral("frmDaCompletare"),
                        QStringLiteral(" Riepilogo documenti da completare"), documentsPending(ctx),
                        archives::documents().flagControl())
{
}
