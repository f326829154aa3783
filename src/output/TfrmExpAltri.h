#pragma once

#include "shell/WindowKinds.h"

class TfrmExpAltri final : public Dialog {
    Q_OBJECT
public:
    explicit TfrmExpAltri(AppContext& ctx, QWidget* owner = nullptr);
};
