#pragma once

#include "SearchScreen.h"

class TfrmTrovaAtti final : public SearchScreen {
    Q_OBJECT
public:
    explicit TfrmTrovaAtti(AppContext& ctx, QWidget* owner = nullptr);

    // The last quick-find key of every screen of this class.
    static QString lastKey;
};
