#pragma once

#include "reports/CardPrintScreen.h"

// Prints the card on view in TfrmProtocollo.
class TfrmStampaProtocollo final : public CardPrintScreen {
    Q_OBJECT
public:
    explicit TfrmStampaProtocollo(AppContext& ctx, QWidget* owner = nullptr);

protected:
    QWidget* cardScreen() const override;
    // Row 10 joins the format and the number of pages.
    QString valueFor(const QString& memo) const override;
};
