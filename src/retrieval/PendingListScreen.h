#pragma once

#include "CardListScreen.h"

#include <QList>

#include <cstdint>

// A list of the cards of an archive that still await an action, those whose
// flag field holds "Sì". The list is read each time the screen is shown.
class PendingListScreen : public CardListScreen {
    Q_OBJECT
public:
    // Positions of the listed cards, in file order.
    QList<std::int64_t> pendingPositions() const;

protected:
    PendingListScreen(AppContext& ctx, QWidget* owner, const QString& objectName, const QString& caption,
                      ListScreenSetup setup, const QString& flagControl);

    void formShow() override;

private:
    // Fills the list; false when the user stopped the reading.
    bool readPendingCards();

    QString m_flagControl;
};
