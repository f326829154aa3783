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
    s.list.archivePath = [&ctx] { return ctx.programFile(layouts::kDeedsFile); };
    s.callerTag = QStringLiteral("atti");
    s.filters = {
        {"txtAtto", "Atto o scrittura:", "txtAtto"},
        {"txtDataSti", "Data stipula (gg/mm/aaaa):", "txtDataSti"},
        {"txtTipologia", "Tipologia:", "txtTipologia"},
        {"txtCodice", "Codice identificativo:", "txtCodice"},
        {"txtPrimo", "Primo firmatario:", "txtPrimo"},
        {"txtCodFisc01", "Codice fiscale primo firmatario:", "txtCodFisc01"},
        {"txtSecondo", "Secondo firmatario:", "txtSecondo"},
        {"txtCodFisc02", "Codice fiscale secondo firmatario:", "txtCodFisc02"},
        {"txtOggetto", "Oggetto:", "txtOggetto"},
        {"txtNote", "Note:", "txtNote"},
    };
    return s;
}

} // namespace

TfrmTrovaAtti::TfrmTrovaAtti(AppContext& ctx, QWidget* owner)
    : SearchScreen(ctx, owner, QStringLiteral("frmTrovaAtti"),
                   QStringLiteral(" Trova atti e scritture in archivio"), deedsSearch(ctx))
{
}
