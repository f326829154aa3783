#pragma once

#include "shell/WindowKinds.h"

class TfrmProtocollo final : public FullScreen {
    Q_OBJECT
public:
    explicit TfrmProtocollo(AppContext& ctx);

protected:
    void formClose() override;
};
