#pragma once

#include "ExportScreen.h"

// The export of the open year's mail register, from the file of the register
// screen's `lblFile`.
class TfrmExpProtocollo final : public ExportScreen {
    Q_OBJECT
public:
    explicit TfrmExpProtocollo(AppContext& ctx, QWidget* owner = nullptr);

protected:
    QString sourcePath() const override;
};
