#pragma once

#include "shell/WindowKinds.h"

class TfrmExpAtti final : public Dialog {
    Q_OBJECT
public:
    explicit TfrmExpAtti(AppContext& ctx, QWidget* owner = nullptr);
};
