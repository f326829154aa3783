#pragma once

#include "AttachmentField.h"
#include "shell/WindowKinds.h"

#include <QString>

#include <array>

class Picture;
class PictureButton;
class QLabel;
class QLineEdit;
class QPushButton;
class Shape;

// The three further files of a card, each with a description. The card
// screen that opens it fills the slots from its hidden labels and, when the
// dialog closes on Applica e chiudi, writes values() back into them; files are
// copied into the attachments folder as soon as they are chosen.
class TfrmAllegaCartella final : public Dialog {
    Q_OBJECT
public:
    explicit TfrmAllegaCartella(AppContext& ctx, QWidget* owner = nullptr);

    QWidget* panContainer = nullptr;
    Shape* shpSfondo = nullptr;
    Picture* imgLogo = nullptr;
    Shape* shpFile01 = nullptr;
    Shape* shpFile02 = nullptr;
    Shape* shpFile03 = nullptr;
    QLineEdit* txtFile01 = nullptr;
    QLineEdit* txtFile02 = nullptr;
    QLineEdit* txtFile03 = nullptr;
    PictureButton* imgCancella01 = nullptr;
    PictureButton* imgCancella02 = nullptr;
    PictureButton* imgCancella03 = nullptr;
    QPushButton* btnSfoglia01 = nullptr;
    QPushButton* btnSfoglia02 = nullptr;
    QPushButton* btnSfoglia03 = nullptr;
    QPushButton* btnApri01 = nullptr;
    QPushButton* btnApri02 = nullptr;
    QPushButton* btnApri03 = nullptr;
    QLineEdit* txtDesc01 = nullptr;
    QLineEdit* txtDesc02 = nullptr;
    QLineEdit* txtDesc03 = nullptr;
    QPushButton* btnAnnulla = nullptr;
    QPushButton* btnApplica = nullptr;

    void btnSfoglia01Click() { slot(0).browse(); }
    void btnSfoglia02Click() { slot(1).browse(); }
    void btnSfoglia03Click() { slot(2).browse(); }
    void btnApri01Click() { slot(0).open(); }
    void btnApri02Click() { slot(1).open(); }
    void btnApri03Click() { slot(2).open(); }
    void imgCancella01Click() { slot(0).clear(); }
    void imgCancella02Click() { slot(1).clear(); }
    void imgCancella03Click() { slot(2).clear(); }
    void txtFile01Change() { slot(0).enableOpen(); }
    void txtFile02Change() { slot(1).enableOpen(); }
    void txtFile03Change() { slot(2).enableOpen(); }
    // Keeps the six values and closes, when the caller tag is a card screen's;
    // any other tag leaves the dialog open.
    void btnApplicaClick();

    // What Applica e chiudi kept, trimmed: the first file and its description,
    // then the second's, then the third's.
    using Values = std::array<QString, 6>;
    const Values& values() const { return m_values; }
    void btnAnnullaClick();

    // The tags of the card screens, in the order they are compared.
    static inline const QString kRegister = QStringLiteral("protocollo");
    static inline const QString kDocuments = QStringLiteral("altri");
    static inline const QString kDeeds = QStringLiteral("atti");

private:
    AttachmentField slot(int i);

    std::array<QLineEdit*, 3> m_files{};
    std::array<QPushButton*, 3> m_apri{};
    Values m_values;
};
