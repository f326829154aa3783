#pragma once

#include "shell/WindowKinds.h"

class TfrmExpProtocollo final : public Dialog {
    Q_OBJECT
public:
    explicit TfrmExpProtocollo(AppContext& ctx, QWidget* owner = nullptr);
};
