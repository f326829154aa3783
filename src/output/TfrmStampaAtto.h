#pragma once

#include "reports/CardPrintScreen.h"

// Prints the card on view in TfrmAtti.
class TfrmStampaAtto final : public CardPrintScreen {
    Q_OBJECT
public:
    explicit TfrmStampaAtto(AppContext& ctx, QWidget* owner = nullptr);

protected:
    QWidget* cardScreen() const override;
};
