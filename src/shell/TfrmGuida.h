#pragma once

#include "shell/WindowKinds.h"

class TfrmGuida final : public Dialog {
    Q_OBJECT
public:
    explicit TfrmGuida(AppContext& ctx, QWidget* owner = nullptr);

    // Opens the guide window on the topic with this title, modally, owned by
    // `owner`.
    static void showTopic(AppContext& ctx, QWidget* owner, const QString& title);
};
