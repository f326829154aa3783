#pragma once

#include "reports/CardPrintScreen.h"

// Prints a card of TfrmAltri, as the screen hands it over.
class TfrmStampaAltri final : public CardPrintScreen {
    Q_OBJECT
public:
    TfrmStampaAltri(AppContext& ctx, QWidget* owner = nullptr, std::optional<Record> card = std::nullopt);
};
