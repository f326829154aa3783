#pragma once

#include "shell/WindowKinds.h"

class Picture;
class QLabel;
class QLineEdit;
class QPushButton;

// Checks the length and the check character of a personal tax code. It only
// reports; the caller fills txtCodFisc before running it.
class TfrmCodFisc final : public Dialog {
    Q_OBJECT
public:
    explicit TfrmCodFisc(AppContext& ctx, QWidget* owner = nullptr);

    Picture* imgLogo = nullptr;
    QLabel* lblTitolo = nullptr;
    QLineEdit* txtCodFisc = nullptr;
    QPushButton* btnControlla = nullptr;
    QPushButton* btnChiudi = nullptr;

    // Keeps the code trimmed and upper case as it is typed.
    void txtCodFiscChange();
    void btnControllaClick();
    void btnChiudiClick();

    static inline const QString kWrongLength =
        QStringLiteral("Attenzione: il codice fiscale deve essere composto da 16 caratteri alfanumerici.");
    static inline const QString kValid = QStringLiteral("Il codice fiscale digitato è VALIDO.");
    static inline const QString kWrong = QStringLiteral("Attenzione: il codice fiscale digitato è ERRATO.");

protected:
    void formShow() override;
};
