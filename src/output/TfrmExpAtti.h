#pragma once

#include "ExportScreen.h"

// The export of the deeds archive.
class TfrmExpAtti final : public ExportScreen {
    Q_OBJECT
public:
    // Without a source file, the archive of the program folder.
    TfrmExpAtti(AppContext& ctx, QWidget* owner = nullptr, QString sourceFile = QString());
};
