#pragma once

#include "shell/WindowKinds.h"

class TfrmStampaProtocollo final : public Dialog {
    Q_OBJECT
public:
    explicit TfrmStampaProtocollo(AppContext& ctx, QWidget* owner = nullptr);
};
