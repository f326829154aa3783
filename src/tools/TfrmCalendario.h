#pragma once

#include "shell/WindowKinds.h"

class TfrmCalendario final : public Dialog {
    Q_OBJECT
public:
    explicit TfrmCalendario(AppContext& ctx, QWidget* owner = nullptr);
};
