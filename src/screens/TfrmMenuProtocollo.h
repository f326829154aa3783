#pragma once

#include "shell/WindowKinds.h"

class PictureButton;
class QLabel;
class QLineEdit;
class QPushButton;

// The register's year selection. Its caller tag says where closing leads:
// "avvio" back to the launcher, "protocollo" on to the register screen.
class TfrmMenuProtocollo final : public FullScreen {
    Q_OBJECT
public:
    explicit TfrmMenuProtocollo(AppContext& ctx);

    QLabel* lblMemory() const { return m_lblMemory; }

    QLabel* lblInfo = nullptr;
    QLabel* intAnnoPreventivi = nullptr;
    QLabel* titAnnoPreventivi = nullptr;
    QLineEdit* txtAnnoPreventivi = nullptr;
    QPushButton* btnApriPreventivi = nullptr;
    PictureButton* imgGuida = nullptr;
    PictureButton* imgEsci = nullptr;

    void btnApriPreventiviClick();
    void imgEsciClick();
    void imgGuidaClick();

    static inline const QString kYearWarning =
        QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre.");

protected:
    void formShow() override;
    void formClose() override;

private:
    QLabel* m_lblMemory;
};
