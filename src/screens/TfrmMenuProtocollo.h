#pragma once

#include "shell/WindowKinds.h"

class QLabel;

// The register's year selection. Its caller tag says where closing leads:
// "avvio" back to the launcher, "protocollo" on to the register screen.
class TfrmMenuProtocollo final : public FullScreen {
    Q_OBJECT
public:
    explicit TfrmMenuProtocollo(AppContext& ctx);

    QLabel* lblMemory() const { return m_lblMemory; }

protected:
    void formShow() override;
    void formClose() override;

private:
    QLabel* m_lblMemory;
};
