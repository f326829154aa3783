#pragma once

#include "CardLines.h"
#include "shell/WindowKinds.h"

#include <functional>
#include <utility>

class CardListModel;
class ListHeader;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class Shape;

// What tells one list screen from another.
struct ListScreenSetup {
    QString screenClass;                  // names the screen's convention table
    QString printTitle;                   // title of the printed list
    const LineFormat* format = nullptr;   // line of a card; also gives the layout
    QString* lastKey = nullptr;           // the class's last quick-find key
    std::function<QString()> archivePath; // the archive the list was read from
};

// The list of cards shared by the search screens and the pending lists: a
// sorted list of fixed-column lines in its panel `panContainer`, a quick find
// that walks the lines holding a key, printing, and a double click (or Enter)
// that hands the card of a line to the screen that opened the list (through
// cardChosen) and closes.
class CardListScreen : public Dialog {
    Q_OBJECT
public:
    QWidget* panContainer = nullptr;
    QLabel* lblRigo01 = nullptr;
    QLabel* lblRigo02 = nullptr;
    QLabel* lblRigo03 = nullptr;
    QLineEdit* txtTrova = nullptr;
    QPushButton* btnTrova = nullptr;
    QListView* lstRecords = nullptr;
    ListHeader* hdrRecords = nullptr; // the column headers over lstRecords
    QPushButton* btnChiudi = nullptr;
    QPushButton* btnStampa = nullptr;

    CardListModel* model() const { return m_model; }
    // The text of every line, in list order.
    QStringList lineTexts() const;
    // The text of the selected line, or "" when none is selected.
    QString selectedLine() const;
    int selectedRow() const;

    void btnTrovaClick();
    void lstRecordsDblClick();
    void btnStampaClick();
    void btnChiudiClick();

    // Asked when a line is picked, before its card is read; false keeps the
    // card from being handed over (the list closes all the same).
    void setMayHandOver(std::function<bool()> check) { m_mayHandOver = std::move(check); }

signals:
    // The card of the line picked, read again from the archive: its bytes
    // and its 1-based position. Sent before the list closes.
    void cardChosen(const QByteArray& record, qint64 position);
    // The line picked was read from a year's register other than the
    // screen's own file (a line of an all-years list): sent before
    // cardChosen, so that the register takes that year.
    void yearChosen(const QString& year);

public:
    static inline const QString kEmptyList =
        QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce.");
    static constexpr int kPanelWidth = 833;
    static constexpr int kPanelHeight = 529;

protected:
    CardListScreen(AppContext& ctx, QWidget* owner, const QString& objectName, const QString& caption,
                   ListScreenSetup setup);

    const ListScreenSetup& setup() const { return m_setup; }

    // A panel of the window, centred, on its own light surface.
    QWidget* makePanel(const char* name);
    // The decorative strip across the top of a panel.
    void addLogoStrip(QWidget* panel);
    // Wires the screen's convention table; call once every control exists.
    void installConventions();

    // Replaces the lines of the list (sorted into list order, as part of
    // `job` when there is one).
    void setEntries(std::vector<ListEntry> entries, Job* job = nullptr);
    // Puts the column headers over the list: the line's columns, after a
    // year column when the list shows each line's year.
    void makeHeader(bool withYears);
    // Sorts the list by a section of the header.
    void sortBySection(int section, Qt::SortOrder order);
    // Whether a picked card may be handed over.
    virtual bool mayLoad() const { return true; }
    // FormClose: runs whenever the screen closes.
    virtual void formClose();
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void select(int row);

private:
    ListScreenSetup m_setup;
    CardListModel* m_model = nullptr;
    QRect m_listArea; // what the header and the list share
    std::function<bool()> m_mayHandOver;
};
