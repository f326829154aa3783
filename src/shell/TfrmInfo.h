#pragma once

#include "shell/WindowKinds.h"

class TfrmInfo final : public Dialog {
    Q_OBJECT
public:
    explicit TfrmInfo(AppContext& ctx, QWidget* owner = nullptr);
};
