/*
 * Builds the deeds search screen by handing SearchScreen one SearchSetup: the deeds archive file
 * in the program folder, its line format and filters, and the class-wide last quick-find key.
 */
#include "TfrmTrovaAtti.h"

#include "storage/RecordLayout.h"

QString TfrmTrovaAtti::lastKey;

namespace {

SearchSetup deedsSearch(AppContext& ctx)
{
    SearchSetup s;
    s.list.screenClass = QStringLiteral("TfrmTrovaAtti");
    s.list.printTitle = QStringLiteral("Riepilogo atti e scritture");
    s.list.format = &lines::deedsLine();
    s.list.lastKey = &TfrmTrovaAtti::lastKey;
    // ctx is captured by reference and the path is asked of it each time the lambda runs, so ctx
    // must outlive the screen.
    s.list.archivePath = [&ctx] { return ctx.programFile(layouts::kDeedsFile); };
    s.callerTag = QStringLiteral("atti");
    s.filters = filtersOf(archives::deeds());
    s.archivePicture = QStringLiteral(":/icons/diploma.svg");
    return s;
}

} // namespace

TfrmTrovaAtti::TfrmTrovaAtti(AppContext& ctx, QWidget* owner)
    : SearchScreen(ctx, owner, QStringLiteral("frmTrovaAtti"),
                   QStringLiteral(" Trova atti e scritture in archivio"), deedsSearch(ctx))
{
}
