#pragma once

#include "shell/WindowKinds.h"

class QLineEdit;

class TfrmCodFisc final : public Dialog {
    Q_OBJECT
public:
    explicit TfrmCodFisc(AppContext& ctx, QWidget* owner = nullptr);

    QLineEdit* txtCodFisc = nullptr;
};
