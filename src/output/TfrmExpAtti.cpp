#include "TfrmExpAtti.h"

#include "archives/ArchiveDefinition.h"
#include "shell/GuideTopics.h"

TfrmExpAtti::TfrmExpAtti(AppContext& ctx, QWidget* owner)
    : ExportScreen(ctx, owner,
                   {QStringLiteral("frmExpAtti"),
                    QStringLiteral(" Esporta archivio atti e scritture in Microsoft Excel"),
                    QStringLiteral("TfrmExpAtti"), SheetKind::Deeds, guide::kDeedsExport})
{
}

QString TfrmExpAtti::sourcePath() const
{
    return context().programFile(layouts::kDeedsFile);
}
