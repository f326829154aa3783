#include "TfrmTrovaProtocollo.h"

#include "screens/TfrmProtocollo.h"
#include "shell/Screens.h"
#include "storage/FieldCodec.h"

#include <QLabel>

QString TfrmTrovaProtocollo::lastKey;

namespace {

SearchSetup registerSearch(AppContext& ctx)
{
    SearchSetup s;
    s.list.screenClass = QStringLiteral("TfrmTrovaProtocollo");
    s.list.printTitle = QStringLiteral("Protocollo documenti");
    s.list.format = &lines::registerLine();
    s.list.lastKey = &TfrmTrovaProtocollo::lastKey;
    // The year's register that the year selection opened.
    s.list.archivePath = [&ctx] {
        TfrmProtocollo* screen = ctx.screens ? ctx.screens->frmProtocollo : nullptr;
        return screen ? field::trimmed(screen->lblFile->text()) : QString();
    };
    s.list.receiver = [&ctx]() -> RecordScreen* {
        return ctx.screens ? ctx.screens->frmProtocollo : nullptr;
    };
    s.callerTag = QStringLiteral("protocollo");
    s.filters = {
        {"txtNumero", "N. protocollo:", "txtNumero"},
        {"txtTipologia", "Tipologia posta (in entrata, in uscita, interna):", "optTipo"},
        {"txtDataReg", "Data registrazione (gg/mm/aaaa):", "txtDataReg"},
        {"txtOperatore", "Operatore:", "txtOperatore"},
        {"txtCategoria", "Categoria:", "txtCategoria"},
        {"txtOggetto", "Oggetto:", "txtOggetto"},
        {"txtMittente", "Mittente:", "txtMittente"},
        {"txtDestinatario", "Destinatario:", "txtDestinatario"},
        {"txtRiferimenti", "Riferimenti:", "txtRiferimenti"},
        {"txtNote", "Note:", "txtNote"},
    };
    return s;
}

} // namespace

TfrmTrovaProtocollo::TfrmTrovaProtocollo(AppContext& ctx, QWidget* owner)
    : SearchScreen(ctx, owner, QStringLiteral("frmTrovaProtocollo"),
                   QStringLiteral(" Trova documenti protocollati"), registerSearch(ctx))
{
}
