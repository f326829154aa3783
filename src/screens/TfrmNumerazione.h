#pragma once

#include "shell/WindowKinds.h"

class Picture;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// Sets the first protocol number and whether numbers carry the year. Reads
// and writes the settings only for the register screen's caller tag.
class TfrmNumerazione final : public Dialog {
    Q_OBJECT
public:
    explicit TfrmNumerazione(AppContext& ctx, QWidget* owner = nullptr);

    Picture* imgLogo = nullptr;
    QGroupBox* grpNumerazione = nullptr;
    QLineEdit* txtInizio = nullptr;
    Picture* icoMano = nullptr;
    QCheckBox* chkTipo = nullptr;
    QPushButton* btnAnnulla = nullptr;
    QPushButton* btnApplica = nullptr;

    // Runs whenever the first number loses the focus.
    void txtInizioExit();
    void btnApplicaClick();
    void btnAnnullaClick();

    static inline const QString kNotSaved = QStringLiteral(
        "Attenzione: non è stato possibile memorizzare le impostazioni della numerazione.\n\n"
        "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma.");

protected:
    void formShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // How many digits the user may type.
    static constexpr int kTypedDigits = 5;

    bool forRegister() const;
};
