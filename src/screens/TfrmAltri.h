#pragma once

#include "shell/WindowKinds.h"

class TfrmAltri final : public FullScreen {
    Q_OBJECT
public:
    explicit TfrmAltri(AppContext& ctx);

protected:
    void formClose() override;
};
