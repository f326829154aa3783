#pragma once

#include "ExportScreen.h"

// The export of the documents archive.
class TfrmExpAltri final : public ExportScreen {
    Q_OBJECT
public:
    // Without a source file, the archive of the program folder.
    TfrmExpAltri(AppContext& ctx, QWidget* owner = nullptr, QString sourceFile = QString());
};
