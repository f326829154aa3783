#pragma once

#include "shell/WindowKinds.h"

class TfrmStampaAltri final : public Dialog {
    Q_OBJECT
public:
    explicit TfrmStampaAltri(AppContext& ctx, QWidget* owner = nullptr);
};
