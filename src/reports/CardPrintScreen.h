#pragma once

#include "Templates.h"
#include "shell/WindowKinds.h"
#include "storage/RecordLayout.h"

#include <memory>
#include <optional>

class Picture;
class QPushButton;

// The print screen of a card: prints the card it is given, as its card screen
// fills it from the controls on view, onto one sheet. The three archives'
// print screens differ only in their sheet and, for the register, one
// composed row.
class CardPrintScreen : public Dialog {
    Q_OBJECT
public:
    // Without a card every row prints empty.
    CardPrintScreen(AppContext& ctx, QWidget* owner, const QString& objectName,
                    const report::CardSheet& sheet, std::optional<Record> card);
    ~CardPrintScreen() override;

    Picture* imgLogo01 = nullptr;
    QPushButton* btnAnnulla = nullptr;
    QPushButton* btnStampa = nullptr;
    // The sheet's template; btnStampa fills it and builds its page.
    std::unique_ptr<report::Report> repDocumento;

    void btnAnnullaClick();
    // Fills the sheet from the card, builds the page and prints it, then
    // closes; the screen stays open when printing fails.
    void btnStampaClick();

    const report::CardSheet& sheet() const { return m_sheet; }

protected:
    // The value printed in the row whose memo is `memo`.
    virtual QString valueFor(const QString& memo) const;
    // The card's field of control `name`, trimmed; empty when there is no
    // card or its layout has no such field.
    QString fieldText(const QString& name) const;

private:
    const report::CardSheet& m_sheet;
    std::optional<Record> m_card;
};
