#pragma once

#include "reports/CardPrintScreen.h"

// Prints a card of TfrmProtocollo, as the screen hands it over.
class TfrmStampaProtocollo final : public CardPrintScreen {
    Q_OBJECT
public:
    TfrmStampaProtocollo(AppContext& ctx, QWidget* owner = nullptr,
                         std::optional<Record> card = std::nullopt);

protected:
    // Row 10 joins the format and the number of pages.
    QString valueFor(const QString& memo) const override;
};
