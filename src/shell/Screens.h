#pragma once

#include <QList>

#include <memory>

class QWidget;
struct AppContext;

class TfrmPassword;
class TfrmAvvio;
class TfrmAllegaCartella;
class TfrmAltri;
class TfrmAtti;
class TfrmCalendario;
class TfrmCambiaPassword;
class TfrmCodFisc;
class TfrmDaCompletare;
class TfrmDaRegistrare;
class TfrmExpAltri;
class TfrmExpAtti;
class TfrmExpProtocollo;
class TfrmGuida;
class TfrmInfo;
class TfrmMenuProtocollo;
class TfrmNumerazione;
class TfrmPartitaIva;
class TfrmProtocollo;
class TfrmRiepProtocollo;
class TfrmScadenze;
class TfrmSplash;
class TfrmStampaAltri;
class TfrmStampaAtto;
class TfrmStampaProtocollo;
class TfrmTrovaAltri;
class TfrmTrovaAtti;
class TfrmTrovaProtocollo;

// The screens that start-up creates, one of each class, kept for the life of
// the process. The launcher, the login and the screens move between one
// another through these instances; a dialog is created for each use by the
// screen that opens it, which gives it what it works on and takes back what
// it hands over.
struct Screens {
    TfrmPassword* frmPassword = nullptr;
    TfrmAvvio* frmAvvio = nullptr;
    TfrmAllegaCartella* frmAllegaCartella = nullptr;
    TfrmAltri* frmAltri = nullptr;
    TfrmAtti* frmAtti = nullptr;
    TfrmCalendario* frmCalendario = nullptr;
    TfrmCambiaPassword* frmCambiaPassword = nullptr;
    TfrmCodFisc* frmCodFisc = nullptr;
    TfrmDaCompletare* frmDaCompletare = nullptr;
    TfrmDaRegistrare* frmDaRegistrare = nullptr;
    TfrmExpAltri* frmExpAltri = nullptr;
    TfrmExpAtti* frmExpAtti = nullptr;
    TfrmExpProtocollo* frmExpProtocollo = nullptr;
    TfrmGuida* frmGuida = nullptr;
    TfrmInfo* frmInfo = nullptr;
    TfrmMenuProtocollo* frmMenuProtocollo = nullptr;
    TfrmNumerazione* frmNumerazione = nullptr;
    TfrmPartitaIva* frmPartitaIva = nullptr;
    TfrmProtocollo* frmProtocollo = nullptr;
    TfrmRiepProtocollo* frmRiepProtocollo = nullptr;
    TfrmSplash* frmSplash = nullptr;
    TfrmStampaAltri* frmStampaAltri = nullptr;
    TfrmStampaAtto* frmStampaAtto = nullptr;
    TfrmStampaProtocollo* frmStampaProtocollo = nullptr;
    TfrmTrovaAltri* frmTrovaAltri = nullptr;
    TfrmTrovaAtti* frmTrovaAtti = nullptr;
    TfrmTrovaProtocollo* frmTrovaProtocollo = nullptr;
    // The deadlines, opened from the launcher; created after the 27 above.
    TfrmScadenze* frmScadenze = nullptr;

    // Every screen, in the order of creation.
    QList<QWidget*> all() const { return m_all; }

    ~Screens();

private:
    friend std::unique_ptr<Screens> createScreens(AppContext& ctx);
    QList<QWidget*> m_all;
};

// Creates the 27 screens in their fixed order, then the deadlines screen,
// and records them in `ctx`. The first, the login screen, is the main window.
std::unique_ptr<Screens> createScreens(AppContext& ctx);
