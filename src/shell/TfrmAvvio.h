#pragma once

#include "WindowKinds.h"

class PictureButton;

// The launcher: the three archive tiles, information, guide, web site, exit.
class TfrmAvvio final : public FullScreen {
    Q_OBJECT
public:
    explicit TfrmAvvio(AppContext& ctx);

    PictureButton *imgPosta, *btnPosta, *infPosta;
    PictureButton *imgAtti, *btnAtti, *infAtti;
    PictureButton *imgAltri, *btnAltri, *infAltri;
    PictureButton *imgInfo, *imgGuida, *imgCopyright, *imgSito, *imgEsci;
    // The care of the archives: backup copy, restore, integrity check.
    PictureButton *imgCopia, *imgRipristina, *imgVerifica;

    void imgPostaClick();
    void imgAttiClick();
    void imgAltriClick();
    void imgInfoClick();
    void imgGuidaClick();
    void imgCopyrightClick();
    void imgSitoClick();
    void imgEsciClick();
    void imgCopiaClick();
    void imgRipristinaClick();
    void imgVerificaClick();

    static inline const QString kWebAddress = QStringLiteral("https://www.fascivo.it");

protected:
    void formClose() override;
};
