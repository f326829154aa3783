#pragma once

#include "shell/WindowKinds.h"

class TfrmTrovaAtti final : public Dialog {
    Q_OBJECT
public:
    explicit TfrmTrovaAtti(AppContext& ctx, QWidget* owner = nullptr);
};
