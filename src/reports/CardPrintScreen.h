#pragma once

#include "Templates.h"
#include "shell/WindowKinds.h"

#include <memory>

class Picture;
class QPushButton;

// The print screen of a card: prints the card on view in its card screen, as
// the screen shows it, onto one sheet. The three archives' print screens
// differ only in their sheet, the card screen they read and, for the
// register, one composed row.
class CardPrintScreen : public Dialog {
    Q_OBJECT
public:
    CardPrintScreen(AppContext& ctx, QWidget* owner, const QString& objectName,
                    const report::CardSheet& sheet);
    ~CardPrintScreen() override;

    Picture* imgLogo01 = nullptr;
    QPushButton* btnAnnulla = nullptr;
    QPushButton* btnStampa = nullptr;
    // The sheet's template; btnStampa fills it and builds its page.
    std::unique_ptr<report::Report> repDocumento;

    void btnAnnullaClick();
    // Fills the sheet from the card screen, builds the page and prints it,
    // then closes; the screen stays open when printing fails.
    void btnStampaClick();

    const report::CardSheet& sheet() const { return m_sheet; }

protected:
    // The screen whose edits hold the card; nullptr when there is none.
    virtual QWidget* cardScreen() const = 0;
    // The value printed in the row whose memo is `memo`.
    virtual QString valueFor(const QString& memo) const;
    // The trimmed text of the card screen's edit `name`; empty when the
    // screen has no such edit.
    QString editText(const QString& name) const;

private:
    const report::CardSheet& m_sheet;
};
