#include "TfrmExpAltri.h"

#include "archives/ArchiveDefinition.h"
#include "shell/GuideTopics.h"

TfrmExpAltri::TfrmExpAltri(AppContext& ctx, QWidget* owner)
    : ExportScreen(ctx, owner,
                   {QStringLiteral("frmExpAltri"),
                    QStringLiteral(" Esporta archivio altri documenti in Microsoft Excel"),
                    QStringLiteral("TfrmExpAltri"), SheetKind::Documents, guide::kDocumentsExport})
{
}

QString TfrmExpAltri::sourcePath() const
{
    return context().programFile(layouts::kDocumentsFile);
}
