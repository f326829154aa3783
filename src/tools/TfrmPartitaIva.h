#pragma once

#include "shell/WindowKinds.h"

class QLineEdit;

class TfrmPartitaIva final : public Dialog {
    Q_OBJECT
public:
    explicit TfrmPartitaIva(AppContext& ctx, QWidget* owner = nullptr);

    QLineEdit* txtPartitaIva = nullptr;
};
