/*
 * Declares the change-password window, its three masked fields and two buttons, and the fixed
 * messages it shows for each outcome.
 */
#pragma once

#include "WindowKinds.h"

class QLineEdit;
class QPushButton;

// Changes the access password; the current one is required.
class TfrmCambiaPassword final : public LoginWindow {
    Q_OBJECT
public:
    explicit TfrmCambiaPassword(AppContext& ctx);

    // Created by the constructor; null until then.
    QLineEdit* txtPasswordOld = nullptr;
    QLineEdit* txtPasswordNew = nullptr;
    QLineEdit* txtConferma = nullptr;
    QPushButton* cmdEsci = nullptr;
    QPushButton* cmdOK = nullptr;

    void cmdOKClick();
    void cmdEsciClick();

    static inline const QString kWrongOld = QStringLiteral("Attenzione: vecchia password errata.");
    static inline const QString kNotConfirmed =
        QStringLiteral("Attenzione: la nuova password non è stata confermata correttamente. "
                       "E' necessario reinserire entrambi i valori.");
    static inline const QString kUnstorable =
        QStringLiteral("Attenzione: la nuova password contiene caratteri non ammessi. "
                       "Utilizzare soltanto lettere, cifre e simboli dell'alfabeto latino.");
    static inline const QString kDone = QStringLiteral("Modifica della password completata con successo.");
    // Shown when the password file cannot be read or written or the scrambled text cannot be
    // converted.
    static inline const QString kChangeError = QStringLiteral(
        "Attenzione: si è verificato un errore durante la procedura di modifica della password. "
        "Si consiglia di reinstallare il software.");

protected:
    void formShow() override;
    void formClose() override;
    // Installed on each of the three fields: a key release recomputes whether OK is enabled.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateOk();
};
