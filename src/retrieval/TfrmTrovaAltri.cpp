/*
 * Builds the documents search screen by handing SearchScreen one SearchSetup: the documents
 * archive file in the program folder, its line format and filters, and the class-wide last
 * quick-find key.
 */
#include "TfrmTrovaAltri.h"

#include "storage/RecordLayout.h"

QString TfrmTrovaAltri::lastKey;

namespace {

SearchSetup documentsSearch(AppContext& ctx)
{
    SearchSetup s;
    s.list.screenClass = QStringLiteral("TfrmTrovaAltri");
    s.list.printTitle = QStringLiteral("Riepilogo documenti");
    s.list.format = &lines::documentsLine();
    s.list.lastKey = &TfrmTrovaAltri::lastKey;
    // ctx is captured by reference and the path is asked of it each time the lambda runs, so ctx
    // must outlive the screen.
    s.list.archivePath = [&ctx] { return ctx.programFile(layouts::kDocumentsFile); };
    s.callerTag = QStringLiteral("altri");
    s.filters = filtersOf(archives::documents());
    s.archivePicture = QStringLiteral(":/icons/archivio.svg");
    return s;
}

} // namespace

TfrmTrovaAltri::TfrmTrovaAltri(AppContext& ctx, QWidget* owner)
    : SearchScreen(ctx, owner, QStringLiteral("frmTrovaAltri"),
                   QStringLiteral(" Trova documenti in archivio"), documentsSearch(ctx))
{
}
