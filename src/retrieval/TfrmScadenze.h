#pragma once

#include "Deadlines.h"
#include "shell/WindowKinds.h"

class DeadlineListModel;
class ListHeader;
class PictureButton;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QRadioButton;

// What awaits the office, on one screen: the deeds whose expiry date falls in
// a window of time (the expired ones first, marked), the deeds still to
// register and the documents still to complete, each line with what it is,
// its date and the days left. Dates that do not convert are listed apart. A
// double click hands the card to the screen that shows it (cardChosen).
class TfrmScadenze final : public FullScreen {
    Q_OBJECT
public:
    explicit TfrmScadenze(AppContext& ctx);

    QLabel* lblTitolo = nullptr;
    QLabel* lblInfo = nullptr;
    QRadioButton* opt30 = nullptr;
    QRadioButton* opt60 = nullptr;
    QRadioButton* opt90 = nullptr;
    QRadioButton* optPeriodo = nullptr;
    QLineEdit* txtDal = nullptr;
    QLineEdit* txtAl = nullptr;
    QPushButton* btnMostra = nullptr;
    ListHeader* hdrRecords = nullptr;
    QListView* lstRecords = nullptr;
    QLabel* lblNonValide = nullptr;
    QListView* lstNonValide = nullptr;
    QLabel* lblTotale = nullptr;
    QPushButton* btnStampa = nullptr;
    QPushButton* btnEsporta = nullptr;
    QPushButton* btnEsportaXlsx = nullptr;
    PictureButton* imgGuida = nullptr;
    PictureButton* imgEsci = nullptr;

    // Reads the archives again over the window chosen.
    void btnMostraClick();
    void lstRecordsDblClick();
    void lstNonValideDblClick();
    void btnStampaClick();
    void btnEsportaClick();
    void btnEsportaXlsxClick();
    void imgGuidaClick();
    void imgEsciClick();

    // The texts of the lines, in the order shown.
    QStringList lineTexts() const;
    QStringList invalidTexts() const;
    // The window last listed.
    DeadlineWindow window() const { return m_window; }

    static inline const QString kBadPeriod =
        QStringLiteral("Attenzione: indicare l'inizio e la fine del periodo nel formato gg/mm/aaaa.");
    static inline const QString kReversedPeriod =
        QStringLiteral("Attenzione: la fine del periodo precede l'inizio.");

signals:
    // The card of the line picked, read again from its archive.
    void cardChosen(const archives::ArchiveDefinition* archive, const QByteArray& record, qint64 position);

protected:
    void formShow() override;
    void formClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void list(const DeadlineWindow& window);
    void open(const Deadline& deadline);
    void sortBySection(int section, Qt::SortOrder order);

    DeadlineListModel* m_model = nullptr;
    DeadlineListModel* m_invalid = nullptr;
    DeadlineWindow m_window;
};
