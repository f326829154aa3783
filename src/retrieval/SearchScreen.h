#pragma once

#include "CardListScreen.h"

class CardFilter;
class QLineEdit;

// One filter edit of a search screen.
struct FilterSpec {
    const char* name;    // the edit, e.g. "txtNumero"
    const char* caption; // UTF-8
    const char* field;   // the card field it is matched against
};

// The search filters of an archive, in their order.
QVector<FilterSpec> filtersOf(const archives::ArchiveDefinition& archive);

struct SearchSetup {
    ListScreenSetup list;
    QString callerTag;           // the tag the opener writes into lblMemory
    QVector<FilterSpec> filters; // in tab order: even left, odd right, top to bottom
    QString archivePicture;      // the archive's own picture, second on the strip of icons
};

// A search screen: ten filters on the panel `panAvvio`; Cerca reads the whole
// archive once and shows the lines of the cards that match on the result
// panel, which then stays for the rest of the screen's life.
class SearchScreen : public CardListScreen {
    Q_OBJECT
public:
    QWidget* panAvvio = nullptr;
    QLabel* lblRigo04 = nullptr;
    QLabel* lblRigo05 = nullptr;
    QLabel* lblRigo06 = nullptr;
    QPushButton* btnAnnulla = nullptr;
    QPushButton* btnCerca = nullptr;
    QLabel* lblAttendere = nullptr;
    QLabel* lblConta = nullptr;
    QLabel* lblTrovate = nullptr;

    QLineEdit* filter(const QString& name) const;
    const QList<QLineEdit*>& filters() const { return m_filters; }

    void btnCercaMouseDown();
    void btnCercaClick();
    void btnAnnullaClick();

protected:
    SearchScreen(AppContext& ctx, QWidget* owner, const QString& objectName, const QString& caption,
                 SearchSetup setup);

    void formShow() override;
    void formClose() override;
    // Reads the cards that pass `filter` into the list, showing its progress:
    // Failed when the archive could not be read (the lines read so far are
    // listed), Stopped when the user stopped it (the list as it was).
    enum class Listing { Done, Failed, Stopped };
    virtual Listing readCards(const CardFilter& filter);
    // Runs once the result panel shows the list.
    virtual void afterListing() {}
    bool mayLoad() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SearchSetup m_search;
    QList<QLineEdit*> m_filters;
};
