#pragma once

#include "PendingListScreen.h"

class TfrmDaCompletare final : public PendingListScreen {
    Q_OBJECT
public:
    explicit TfrmDaCompletare(AppContext& ctx, QWidget* owner = nullptr);

    // The last quick-find key of every screen of this class.
    static QString lastKey;
};
