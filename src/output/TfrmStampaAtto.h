#pragma once

#include "shell/WindowKinds.h"

class TfrmStampaAtto final : public Dialog {
    Q_OBJECT
public:
    explicit TfrmStampaAtto(AppContext& ctx, QWidget* owner = nullptr);
};
