/*
 * Declares the login window: the password field and its three buttons, public along with their
 * click handlers, and the two messages that cmdOKClick shows. Show, close and key events come
 * through the LoginWindow hooks.
 */
#pragma once

#include "WindowKinds.h"

class QLineEdit;
class QPushButton;
class QLabel;

// The login screen, the main window: only the stored access password opens
// the launcher.
class TfrmPassword final : public LoginWindow {
    Q_OBJECT
public:
    explicit TfrmPassword(AppContext& ctx);

    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdEsci = nullptr;
    QPushButton* btnCambiaPassword = nullptr;

    void cmdOKClick();
    void cmdEsciClick();
    void btnCambiaPasswordClick();

    static inline const QString kWrongPassword = QStringLiteral("Attenzione: password errata.");
    static inline const QString kReadError = QStringLiteral(
        "Attenzione: si è verificato un errore durante la procedura di lettura della password. "
        "Si consiglia di reinstallare il software.");

protected:
    void formShow() override;
    void formClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateOk();
    // Only cmdEsciClick sets this. It tells formClose that the exit path already ends the program.
    bool m_ending = false;
};
