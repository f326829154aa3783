#pragma once

#include "ExportScreen.h"

// The export of the open year's mail register, from the year file that the
// register screen names.
class TfrmExpProtocollo final : public ExportScreen {
    Q_OBJECT
public:
    TfrmExpProtocollo(AppContext& ctx, QWidget* owner = nullptr, QString registerFile = QString());
};
