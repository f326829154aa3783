#pragma once

#include "reports/CardPrintScreen.h"

// Prints a card of TfrmAtti, as the screen hands it over.
class TfrmStampaAtto final : public CardPrintScreen {
    Q_OBJECT
public:
    TfrmStampaAtto(AppContext& ctx, QWidget* owner = nullptr, std::optional<Record> card = std::nullopt);
};
