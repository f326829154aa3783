#pragma once

#include "shell/WindowKinds.h"

class TfrmAllegaCartella final : public Dialog {
    Q_OBJECT
public:
    explicit TfrmAllegaCartella(AppContext& ctx, QWidget* owner = nullptr);
};
