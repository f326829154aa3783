#pragma once

#include "shell/WindowKinds.h"

#include <QList>

#include <cstdint>

class TfrmDaRegistrare final : public Dialog {
    Q_OBJECT
public:
    explicit TfrmDaRegistrare(AppContext& ctx, QWidget* owner = nullptr);

    // Positions of the pending cards found when the screen was created.
    const QList<std::int64_t>& pendingPositions() const { return m_pending; }

private:
    QList<std::int64_t> m_pending;
};
