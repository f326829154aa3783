#pragma once

#include "ExportScreen.h"

// The export of the documents archive.
class TfrmExpAltri final : public ExportScreen {
    Q_OBJECT
public:
    explicit TfrmExpAltri(AppContext& ctx, QWidget* owner = nullptr);

protected:
    QString sourcePath() const override;
};
