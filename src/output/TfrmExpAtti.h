#pragma once

#include "ExportScreen.h"

// The export of the deeds archive.
class TfrmExpAtti final : public ExportScreen {
    Q_OBJECT
public:
    explicit TfrmExpAtti(AppContext& ctx, QWidget* owner = nullptr);

protected:
    QString sourcePath() const override;
};
