/*
 * Builds the pending-deeds list screen by handing PendingListScreen a setup with the screen class,
 * print title, deeds line format, class-wide quick-find key and deeds archive path, plus the deeds
 * archive's flag control.
 */
#include "TfrmDaRegistrare.h"

#include "storage/RecordLayout.h"

QString TfrmDaRegistrare::lastKey;

namespace {

ListScreenSetup deedsPending(AppContext& ctx)
{
    ListScreenSetup s;
    s.screenClass = QStringLiteral("TfrmDaRegistrare");
    s.printTitle = QStringLiteral("Riepilogo atti e scritture da registrare");
    s.format = &lines::deedsLine();
    s.lastKey = &TfrmDaRegistrare::lastKey;
    // The lambda holds ctx by reference and asks for the path each time it runs, so the AppContext
    // must outlive every call of it.
    s.archivePath = [&ctx] { return ctx.programFile(layouts::kDeedsFile); };
    return s;
}

} // namespace

TfrmDaRegistrare::TfrmDaRegistrare(AppContext& ctx, QWidget* owner)
    : PendingListScreen(ctx, owner, QStringLiteral("frmDaRegistrare"),
                        QStringLiteral(" Riepilogo atti e scritture da registrare"), deedsPending(ctx),
                        archives::deeds().flagControl())
{
}
