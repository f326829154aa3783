#pragma once

#include "shell/WindowKinds.h"

class Picture;
class QLabel;
class QLineEdit;
class QPushButton;

// Checks the check digit of a VAT number and names the office that issued
// it. It only reports; the caller fills txtPartitaIva before running it.
class TfrmPartitaIva final : public Dialog {
    Q_OBJECT
public:
    explicit TfrmPartitaIva(AppContext& ctx, QWidget* owner = nullptr);

    Picture* imgLogo = nullptr;
    QLabel* lblTitolo = nullptr;
    QLineEdit* txtPartitaIva = nullptr;
    QPushButton* btnControlla = nullptr;
    QPushButton* btnChiudi = nullptr;

    void btnControllaClick();
    void btnChiudiClick();

    static inline const QString kWrongLength =
        QStringLiteral("Attenzione: la partita IVA deve essere composta da 11 caratteri numerici.");
    static inline const QString kWrong = QStringLiteral(
        "Attenzione: il numero di partita IVA digitato risulta ERRATO!\r\n\r\n"
        "Non è quindi possibile fornire informazioni relative all'Ufficio IVA che lo ha rilasciato.");
    // Followed by the office's name and a full stop.
    static inline const QString kValid =
        QStringLiteral("Il numero di partita IVA digitato risulta VALIDO.\r\n\r\n"
                       "E' stato rilasciato dall'Ufficio IVA del Comune di ");

protected:
    void formShow() override;
};
