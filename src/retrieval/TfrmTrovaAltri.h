#pragma once

#include "SearchScreen.h"

class TfrmTrovaAltri final : public SearchScreen {
    Q_OBJECT
public:
    explicit TfrmTrovaAltri(AppContext& ctx, QWidget* owner = nullptr);

    // The last quick-find key of every screen of this class.
    static QString lastKey;
};
