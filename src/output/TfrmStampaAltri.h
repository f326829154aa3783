#pragma once

#include "reports/CardPrintScreen.h"

// Prints the card on view in TfrmAltri.
class TfrmStampaAltri final : public CardPrintScreen {
    Q_OBJECT
public:
    explicit TfrmStampaAltri(AppContext& ctx, QWidget* owner = nullptr);

protected:
    QWidget* cardScreen() const override;
};
