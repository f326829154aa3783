#pragma once

#include "SearchScreen.h"

// The search of the open year's register, in the year file that the register
// screen hands over.
class TfrmTrovaProtocollo final : public SearchScreen {
    Q_OBJECT
public:
    TfrmTrovaProtocollo(AppContext& ctx, QWidget* owner = nullptr, QString registerFile = QString());

    // The last quick-find key of every screen of this class.
    static QString lastKey;
};
