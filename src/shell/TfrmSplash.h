#pragma once

#include "shell/WindowKinds.h"

class TfrmSplash final : public Dialog {
    Q_OBJECT
public:
    explicit TfrmSplash(AppContext& ctx, QWidget* owner = nullptr);
};
