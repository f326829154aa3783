#pragma once

#include "shell/WindowKinds.h"

class TfrmNumerazione final : public Dialog {
    Q_OBJECT
public:
    explicit TfrmNumerazione(AppContext& ctx, QWidget* owner = nullptr);
};
