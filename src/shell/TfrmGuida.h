#pragma once

#include "shell/WindowKinds.h"

class TfrmGuida final : public Dialog {
    Q_OBJECT
public:
    explicit TfrmGuida(AppContext& ctx, QWidget* owner = nullptr);
};
