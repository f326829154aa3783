/*
 * Configures ExportScreen for the deeds archive with sheet kind Deeds. Only a null source file
 * falls back to the program folder's deeds file; an empty non-null string is passed on unchanged.
 */
#include "TfrmExpAtti.h"

#include "archives/ArchiveDefinition.h"
#include "shell/GuideTopics.h"

#include <utility>

TfrmExpAtti::TfrmExpAtti(AppContext& ctx, QWidget* owner, QString sourceFile)
    : ExportScreen(ctx, owner,
                   {QStringLiteral("frmExpAtti"),
                    QStringLiteral(" Esporta archivio atti e scritture in Microsoft Excel"),
                    QStringLiteral("TfrmExpAtti"), SheetKind::Deeds, guide::kDeedsExport,
                    sourceFile.isNull() ? ctx.programFile(layouts::kDeedsFile) : std::move(sourceFile)})
{
}
