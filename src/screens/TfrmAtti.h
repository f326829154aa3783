#pragma once

#include "ArchiveCardScreen.h"

class QCheckBox;
class QLineEdit;

// The card screen of the deeds archive "Atti.pro": deeds and private writings
// with their signing, registration, two signatories with their tax codes,
// amounts and the flag of a deed still awaiting registration.
class TfrmAtti final : public ArchiveCardScreen {
    Q_OBJECT
public:
    explicit TfrmAtti(AppContext& ctx);

    PictureButton* cmdDaRegistrare = nullptr;
    PictureButton* btnCodFisc01 = nullptr;
    PictureButton* btnCodFisc02 = nullptr;
    PictureButton* btnCancella = nullptr;
    QCheckBox* chkDaRegistrare = nullptr;

    QLineEdit* txtAtto = nullptr;
    QLineEdit* txtTipologia = nullptr;
    QLineEdit* txtLuogo = nullptr;
    QLineEdit* txtDataSti = nullptr;
    QLineEdit* txtUfficio = nullptr;
    QLineEdit* txtDataReg = nullptr;
    QLineEdit* txtCodice = nullptr;
    QLineEdit* txtDurata = nullptr;
    QLineEdit* txtDataSca = nullptr;
    QLineEdit* txtOggetto = nullptr;
    QLineEdit* txtPrimo = nullptr;
    QLineEdit* txtDataNasc01 = nullptr;
    QLineEdit* txtLuogoNasc01 = nullptr;
    QLineEdit* txtCodFisc01 = nullptr;
    QLineEdit* txtSecondo = nullptr;
    QLineEdit* txtDataNasc02 = nullptr;
    QLineEdit* txtLuogoNasc02 = nullptr;
    QLineEdit* txtCodFisc02 = nullptr;
    QLineEdit* txtSoggetti = nullptr;
    QLineEdit* txtImporto = nullptr;
    QLineEdit* txtCauzione = nullptr;
    QLineEdit* txtModalita = nullptr;
    QLineEdit* txtPagine = nullptr;
    QLineEdit* txtAllegati = nullptr;
    QLineEdit* txtNote = nullptr;

    void cmdDaRegistrareClick();
    void btnCodFisc01Click();
    void btnCodFisc02Click();
    void txtCodFisc01KeyUp();
    void txtCodFisc02KeyUp();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Opens the VAT number checker for a code of digits only, the tax code
    // checker for anything else, with the trimmed code already in it.
    void checkTaxCode(QLineEdit* codeField);
};
