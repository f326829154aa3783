#pragma once

#include "ArchiveCardScreen.h"

class QCheckBox;
class QLineEdit;

// The card screen of the documents archive "Altri_Documenti.pro": any other
// document, with producer, recipient, classification, dossier, where the
// paper is kept, and the flag of a document still to be completed.
class TfrmAltri final : public ArchiveCardScreen {
    Q_OBJECT
public:
    explicit TfrmAltri(AppContext& ctx);

    PictureButton* cmdDaCompletare = nullptr;
    PictureButton* btnCancella = nullptr;
    QCheckBox* chkDaCompletare = nullptr;

    QLineEdit* txtDocumento = nullptr;
    QLineEdit* txtProtocollo = nullptr;
    QLineEdit* txtProduttore = nullptr;
    QLineEdit* txtIndirizzoPro = nullptr;
    QLineEdit* txtDataPro = nullptr;
    QLineEdit* txtDestinatario = nullptr;
    QLineEdit* txtIndirizzoDes = nullptr;
    QLineEdit* txtDataDes = nullptr;
    QLineEdit* txtOggetto = nullptr;
    QLineEdit* txtTipo = nullptr;
    QLineEdit* txtClassificazione = nullptr;
    QLineEdit* txtFascicolo = nullptr;
    QLineEdit* txtFormato = nullptr;
    QLineEdit* txtPagine = nullptr;
    QLineEdit* txtAllegati = nullptr;
    QLineEdit* txtRiferimenti = nullptr;
    QLineEdit* txtLivello = nullptr;
    QLineEdit* txtSoftware = nullptr;
    QLineEdit* txtLuogo = nullptr;
    QLineEdit* txtSoggetti = nullptr;
    QLineEdit* txtNote = nullptr;

    void cmdDaCompletareClick();
};
