#pragma once

#include "SearchScreen.h"

class TfrmTrovaProtocollo final : public SearchScreen {
    Q_OBJECT
public:
    explicit TfrmTrovaProtocollo(AppContext& ctx, QWidget* owner = nullptr);

    // The last quick-find key of every screen of this class.
    static QString lastKey;
};
