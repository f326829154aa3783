#pragma once

#include "PendingListScreen.h"

class TfrmDaRegistrare final : public PendingListScreen {
    Q_OBJECT
public:
    explicit TfrmDaRegistrare(AppContext& ctx, QWidget* owner = nullptr);

    // The last quick-find key of every screen of this class.
    static QString lastKey;
};
