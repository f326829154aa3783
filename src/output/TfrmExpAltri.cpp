/*
 * Configures ExportScreen for the documents archive with sheet kind Documents. Only a null source
 * file falls back to the program folder's documents file; an empty non-null string is passed on
 * unchanged.
 */
#include "TfrmExpAltri.h"

#include "archives/ArchiveDefinition.h"
#include "shell/GuideTopics.h"

#include <utility>

TfrmExpAltri::TfrmExpAltri(AppContext& ctx, QWidget* owner, QString sourceFile)
    : ExportScreen(ctx, owner,
                   {QStringLiteral("frmExpAltri"),
                    QStringLiteral(" Esporta archivio altri documenti in Microsoft Excel"),
                    QStringLiteral("TfrmExpAltri"), SheetKind::Documents, guide::kDocumentsExport,
                    sourceFile.isNull() ? ctx.programFile(layouts::kDocumentsFile) : std::move(sourceFile)})
{
}
