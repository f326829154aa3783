#pragma once

#include "shell/WindowKinds.h"

class TfrmTrovaAltri final : public Dialog {
    Q_OBJECT
public:
    explicit TfrmTrovaAltri(AppContext& ctx, QWidget* owner = nullptr);
};
