/*
 * Builds the single instance of every screen at start-up and owns it for the life of the process.
 * createScreens() publishes the Screens object and the launcher into the AppContext, then creates
 * each screen in a fixed order. It also wires a card chosen on the deadlines screen to the deeds
 * screen or the other-records screen. The destructor deletes the screens in reverse order.
 */
#include "Screens.h"

#include "Services.h"
#include "TfrmAvvio.h"
#include "TfrmCambiaPassword.h"
#include "TfrmGuida.h"
#include "TfrmInfo.h"
#include "TfrmPassword.h"
#include "TfrmSplash.h"
#include "output/TfrmExpAltri.h"
#include "output/TfrmExpAtti.h"
#include "output/TfrmExpProtocollo.h"
#include "output/TfrmStampaAltri.h"
#include "output/TfrmStampaAtto.h"
#include "output/TfrmStampaProtocollo.h"
#include "retrieval/TfrmDaCompletare.h"
#include "retrieval/TfrmDaRegistrare.h"
#include "retrieval/TfrmRiepProtocollo.h"
#include "retrieval/TfrmScadenze.h"
#include "retrieval/TfrmTrovaAltri.h"
#include "retrieval/TfrmTrovaAtti.h"
#include "retrieval/TfrmTrovaProtocollo.h"
#include "screens/TfrmAltri.h"
#include "screens/TfrmAtti.h"
#include "screens/TfrmMenuProtocollo.h"
#include "screens/TfrmNumerazione.h"
#include "screens/TfrmProtocollo.h"
#include "tools/TfrmAllegaCartella.h"
#include "tools/TfrmCalendario.h"
#include "tools/TfrmCodFisc.h"
#include "tools/TfrmPartitaIva.h"

Screens::~Screens()
{
    // Latest first, so that no screen outlives one it was created after.
    for (auto it = m_all.rbegin(); it != m_all.rend(); ++it)
        delete *it;
}

// ctx.screens points to the object before any screen is constructed, so a constructor may keep
// that pointer, though the fields for screens created later are still null while it runs.
std::unique_ptr<Screens> createScreens(AppContext& ctx)
{
    auto s = std::make_unique<Screens>();
    ctx.screens = s.get();
    auto keep = [&s](auto* screen) {
        s->m_all.append(screen);
        return screen;
    };
    s->frmPassword = keep(new TfrmPassword(ctx));
    s->frmAvvio = keep(new TfrmAvvio(ctx));
    // Set right after the launcher exists: only frmPassword, made before it, sees no launcher
    // during its construction.
    ctx.launcher = s->frmAvvio;
    s->frmAllegaCartella = keep(new TfrmAllegaCartella(ctx));
    s->frmAltri = keep(new TfrmAltri(ctx));
    s->frmAtti = keep(new TfrmAtti(ctx));
    s->frmCalendario = keep(new TfrmCalendario(ctx));
    s->frmCambiaPassword = keep(new TfrmCambiaPassword(ctx));
    s->frmCodFisc = keep(new TfrmCodFisc(ctx));
    s->frmDaCompletare = keep(new TfrmDaCompletare(ctx));
    s->frmDaRegistrare = keep(new TfrmDaRegistrare(ctx));
    s->frmExpAltri = keep(new TfrmExpAltri(ctx));
    s->frmExpAtti = keep(new TfrmExpAtti(ctx));
    s->frmExpProtocollo = keep(new TfrmExpProtocollo(ctx));
    s->frmGuida = keep(new TfrmGuida(ctx));
    s->frmInfo = keep(new TfrmInfo(ctx));
    s->frmMenuProtocollo = keep(new TfrmMenuProtocollo(ctx));
    s->frmNumerazione = keep(new TfrmNumerazione(ctx));
    s->frmPartitaIva = keep(new TfrmPartitaIva(ctx));
    s->frmProtocollo = keep(new TfrmProtocollo(ctx));
    s->frmRiepProtocollo = keep(new TfrmRiepProtocollo(ctx));
    s->frmSplash = keep(new TfrmSplash(ctx));
    s->frmStampaAltri = keep(new TfrmStampaAltri(ctx));
    s->frmStampaAtto = keep(new TfrmStampaAtto(ctx));
    s->frmStampaProtocollo = keep(new TfrmStampaProtocollo(ctx));
    s->frmTrovaAltri = keep(new TfrmTrovaAltri(ctx));
    s->frmTrovaAtti = keep(new TfrmTrovaAtti(ctx));
    s->frmTrovaProtocollo = keep(new TfrmTrovaProtocollo(ctx));
    s->frmScadenze = keep(new TfrmScadenze(ctx));

    // A card picked among the deadlines opens on its archive's screen.
    Screens* screens = s.get();
    // frmScadenze is the context object, so the connection ends when that screen is deleted. The
    // destructor deletes it first, before the Screens object that the lambda points to goes away.
    QObject::connect(
        screens->frmScadenze, &TfrmScadenze::cardChosen, screens->frmScadenze,
        [screens](const archives::ArchiveDefinition* archive, const QByteArray& record, qint64 position) {
            // The archive is matched by address: only the deeds definition goes to frmAtti, and
            // every other one goes to frmAltri.
            RecordScreen* target = archive == &archives::deeds()
                                       ? static_cast<RecordScreen*>(screens->frmAtti)
                                       : static_cast<RecordScreen*>(screens->frmAltri);
            target->takeCard(record, position);
            screens->frmScadenze->hide();
        });
    return s;
}
