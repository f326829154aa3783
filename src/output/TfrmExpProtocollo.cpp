/*
 * Configures ExportScreen for the mail register with sheet kind Register. The register file is
 * passed on exactly as given, with no fallback when it is null.
 */
#include "TfrmExpProtocollo.h"

#include "shell/GuideTopics.h"

#include <utility>

TfrmExpProtocollo::TfrmExpProtocollo(AppContext& ctx, QWidget* owner, QString registerFile)
    : ExportScreen(ctx, owner,
                   {QStringLiteral("frmExpProtocollo"),
                    QStringLiteral(" Esporta protocollo posta in Microsoft Excel"),
                    QStringLiteral("TfrmExpProtocollo"), SheetKind::Register, guide::kRegisterExport,
                    std::move(registerFile)})
{
}
