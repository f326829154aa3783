#pragma once

#include "shell/WindowKinds.h"

class TfrmTrovaProtocollo final : public Dialog {
    Q_OBJECT
public:
    explicit TfrmTrovaProtocollo(AppContext& ctx, QWidget* owner = nullptr);
};
