#pragma once

#include "shell/WindowKinds.h"

class TfrmAtti final : public FullScreen {
    Q_OBJECT
public:
    explicit TfrmAtti(AppContext& ctx);

protected:
    void formClose() override;
};
