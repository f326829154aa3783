#pragma once

#include "WindowKinds.h"

class PictureButton;
class QLabel;

// The launcher: the three archive tiles and the deadlines tile, information,
// guide, web site, exit.
class TfrmAvvio final : public FullScreen {
    Q_OBJECT
public:
    explicit TfrmAvvio(AppContext& ctx);

    PictureButton *imgPosta, *btnPosta, *infPosta;
    PictureButton *imgAtti, *btnAtti, *infAtti;
    PictureButton *imgAltri, *btnAltri, *infAltri;
    PictureButton *imgScadenze, *btnScadenze, *infScadenze;
    PictureButton *imgInfo, *imgGuida, *imgCopyright, *imgSito, *imgEsci;
    // The care of the archives: backup copy, restore, integrity check.
    PictureButton *imgCopia, *imgRipristina, *imgVerifica;
    // The count of deeds expiring within 30 days, on the deadlines tile;
    // hidden when there is none.
    QLabel* lblAvvisoScadenze;

    void imgPostaClick();
    void imgAttiClick();
    void imgAltriClick();
    void imgScadenzeClick();
    void imgInfoClick();
    void imgGuidaClick();
    void imgCopyrightClick();
    void imgSitoClick();
    void imgEsciClick();
    void imgCopiaClick();
    void imgRipristinaClick();
    void imgVerificaClick();

    static inline const QString kWebAddress = QStringLiteral("https://www.fascivo.it");

    // The deeds expiring within 30 days, as the tile shows them: counted
    // each time the launcher is shown, a large archive on a thread of its own
    // while the launcher goes on answering.
    int expiringDeeds() const { return m_expiring; }
    // Whether a count is still on its way.
    bool countingDeeds() const { return m_counting; }

    // Up to this many bytes of deeds are counted at once.
    static constexpr qint64 kCountAtOnce = 16 << 20;

    static inline const QString kDeadlinesHint =
        QStringLiteral("Atti in scadenza, atti da registrare e documenti da completare");

protected:
    void formShow() override;
    void formClose() override;

private:
    void showReminder();
    void applyReminder(int expiring);

    int m_expiring = 0;
    bool m_counting = false;
    int m_reminderRound = 0; // the latest count asked for: an older one is dropped
};
