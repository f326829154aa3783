#pragma once

#include "shell/WindowKinds.h"

class LinkLabel;
class PictureButton;
class QPushButton;

// The information window: what the program is, and a link that starts an
// e-mail to the maker.
class TfrmInfo final : public Dialog {
    Q_OBJECT
public:
    explicit TfrmInfo(AppContext& ctx, QWidget* owner = nullptr);

    static inline const QString kMailAddress = QStringLiteral("info@fascivo.it");
    // The mail link handed to the shell: recipient, subject and body as they
    // stand, blanks included, in double quotes.
    static QString mailTarget();

    PictureButton* imgEmail;
    LinkLabel* lnkWeb;
    QPushButton* btnChiudi;

    void lnkWebClick();
    void btnChiudiClick();
};
