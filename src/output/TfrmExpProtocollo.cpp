#include "TfrmExpProtocollo.h"

#include "screens/TfrmProtocollo.h"
#include "shell/GuideTopics.h"
#include "shell/Screens.h"
#include "storage/FieldCodec.h"

#include <QLabel>

TfrmExpProtocollo::TfrmExpProtocollo(AppContext& ctx, QWidget* owner)
    : ExportScreen(ctx, owner,
                   {QStringLiteral("frmExpProtocollo"),
                    QStringLiteral(" Esporta protocollo posta in Microsoft Excel"),
                    QStringLiteral("TfrmExpProtocollo"), SheetKind::Register, guide::kRegisterExport})
{
}

QString TfrmExpProtocollo::sourcePath() const
{
    return field::trimmed(context().screens->frmProtocollo->lblFile->text());
}
