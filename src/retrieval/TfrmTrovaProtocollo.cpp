#include "TfrmTrovaProtocollo.h"

#include <utility>

QString TfrmTrovaProtocollo::lastKey;

namespace {

SearchSetup registerSearch(QString registerFile)
{
    SearchSetup s;
    s.list.screenClass = QStringLiteral("TfrmTrovaProtocollo");
    s.list.printTitle = QStringLiteral("Protocollo documenti");
    s.list.format = &lines::registerLine();
    s.list.lastKey = &TfrmTrovaProtocollo::lastKey;
    // The year's register that the register screen has open.
    s.list.archivePath = [registerFile = std::move(registerFile)] { return registerFile; };
    s.callerTag = QStringLiteral("protocollo");
    s.filters = filtersOf(archives::mailRegister());
    s.archivePicture = QStringLiteral(":/icons/buste.svg");
    return s;
}

} // namespace

TfrmTrovaProtocollo::TfrmTrovaProtocollo(AppContext& ctx, QWidget* owner, QString registerFile)
    : SearchScreen(ctx, owner, QStringLiteral("frmTrovaProtocollo"),
                   QStringLiteral(" Trova documenti protocollati"), registerSearch(std::move(registerFile)))
{
}
