#pragma once

#include "SearchScreen.h"

#include <QStringList>

class QCheckBox;

// The search of the open year's register, in the year file that the register
// screen hands over; or, with chkTuttiAnni ticked, of every year's register
// of the program folder, newest year first, each line after its year.
class TfrmTrovaProtocollo final : public SearchScreen {
    Q_OBJECT
public:
    TfrmTrovaProtocollo(AppContext& ctx, QWidget* owner = nullptr, QString registerFile = QString());

    QCheckBox* chkTuttiAnni = nullptr;

    // The last quick-find key of every screen of this class.
    static QString lastKey;

    // The year files that could not be read, one a line.
    static inline const QString kUnreadableYears =
        QStringLiteral("Attenzione: non è stato possibile leggere i seguenti registri del protocollo, "
                       "che non compaiono nell'elenco:\n\n%1");

protected:
    Listing readCards(const CardFilter& filter) override;
    void afterListing() override;

private:
    QStringList m_unreadable;
};
