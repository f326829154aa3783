#pragma once

#include "shell/WindowKinds.h"

class TfrmRiepProtocollo final : public Dialog {
    Q_OBJECT
public:
    explicit TfrmRiepProtocollo(AppContext& ctx, QWidget* owner = nullptr);
};
