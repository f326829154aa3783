/*
 * Runs a one-field dialog that checks an Italian tax code. As the user types, the text is trimmed
 * and upper-cased while the cursor keeps its place. Controlla passes the text to taxcode::check
 * and shows a notice for the verdict. On a wrong length it stays open with the field focused; on
 * any other verdict it closes with accept. Chiudi rejects.
 */
#include "TfrmCodFisc.h"

#include "TaxCode.h"
#include "shell/ScreenConventions.h"
#include "shell/Widgets.h"
#include "storage/FieldCodec.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmCodFisc::TfrmCodFisc(AppContext& ctx, QWidget* owner)
    : Dialog(ctx, owner, QStringLiteral("frmCodFisc"), QString::fromUtf8(" Controllo codice fiscale"),
             QSize(478, 254))
{
    formats::apply();
    auto* background = new Shape(QStringLiteral("shpSfondo"), this, QColor(0xFFEBE9E9u), QColor(0xFFFFFFFFu));
    background->setGeometry(0, 0, 478, 254);

    imgLogo = new Picture(QStringLiteral("imgLogo"), QStringLiteral(":/logos/checker.svg"), this);
    imgLogo->setGeometry(28, 12, 421, 73);

    lblTitolo =
        new QLabel(QStringLiteral("Immettere il codice fiscale e premere il pulsante di controllo."), this);
    lblTitolo->setObjectName(QStringLiteral("lblTitolo"));
    lblTitolo->setFont(makeFont(QStringLiteral("Arial"), 12));
    lblTitolo->setAlignment(Qt::AlignCenter);
    lblTitolo->setWordWrap(true);
    lblTitolo->setGeometry(10, 90, 458, 44);

    txtCodFisc = new QLineEdit(this);
    txtCodFisc->setObjectName(QStringLiteral("txtCodFisc"));
    // Typing stops at 16 characters, the full length of a code.
    txtCodFisc->setMaxLength(taxcode::kLength);
    txtCodFisc->setFont(makeFont(QStringLiteral("Courier New"), 20, true));
    txtCodFisc->setAlignment(Qt::AlignCenter);
    txtCodFisc->setGeometry(69, 138, 340, 42);
    lblTitolo->setBuddy(txtCodFisc);
    txtCodFisc->setAccessibleName(QStringLiteral("Codice fiscale"));
    txtCodFisc->setAccessibleDescription(lblTitolo->text());

    btnControlla = new QPushButton(QStringLiteral("Controlla"), this);
    btnControlla->setObjectName(QStringLiteral("btnControlla"));
    btnControlla->setGeometry(95, 204, 160, 28);
    btnControlla->setAccessibleName(QStringLiteral("Controlla il codice fiscale"));
    btnChiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    btnChiudi->setGeometry(267, 204, 116, 28);
    // Enter presses the button that has the focus.
    for (QPushButton* b : {btnControlla, btnChiudi})
        b->setFont(makeFont(QStringLiteral("Verdana"), 9, true));

    setTabOrder(txtCodFisc, btnControlla);
    setTabOrder(btnControlla, btnChiudi);

    (new ScreenConventions(this, conventions::tableFor(QStringLiteral("TfrmCodFisc"))))->install();

    // textEdited fires only on user edits, not on setText, so the setText inside txtCodFiscChange
    // does not call it again.
    connect(txtCodFisc, &QLineEdit::textEdited, this, &TfrmCodFisc::txtCodFiscChange);
    connect(btnControlla, &QPushButton::clicked, this, &TfrmCodFisc::btnControllaClick);
    connect(btnChiudi, &QPushButton::clicked, this, &TfrmCodFisc::btnChiudiClick);
}

void TfrmCodFisc::formShow()
{
    txtCodFisc->setFocus(Qt::OtherFocusReason);
}

void TfrmCodFisc::txtCodFiscChange()
{
    const QString typed = txtCodFisc->text();
    const QString tidy = field::asciiUpper(field::trimmed(typed));
    // Leaves the text and cursor alone when tidying changes nothing.
    if (tidy == typed) return;
    // The cursor stays where it was among the characters that remain.
    int lead = 0;
    // Counts the leading blanks that trimming removes, so the cursor moves left by that many. For
    // example, " ab" with the cursor at 3 has lead 1 and becomes "AB" with the cursor at 2.
    while (lead < typed.size() && typed[lead].unicode() <= 0x20)
        ++lead;
    // Clamps the cursor to between 0 and the length of the tidied text.
    const int cursor = qBound(0, txtCodFisc->cursorPosition() - lead, int(tidy.size()));
    txtCodFisc->setText(tidy);
    txtCodFisc->setCursorPosition(cursor);
}

void TfrmCodFisc::btnControllaClick()
{
    switch (taxcode::check(txtCodFisc->text())) {
    case taxcode::Verdict::WrongLength:
        // A wrong length keeps the dialog open for correction.
        context().messages->notice(this, kWrongLength, NoticeKind::Warning);
        txtCodFisc->setFocus(Qt::OtherFocusReason);
        return;
    case taxcode::Verdict::Valid:
        context().messages->notice(this, kValid, NoticeKind::Information);
        break;
    case taxcode::Verdict::Wrong:
        context().messages->notice(this, kWrong, NoticeKind::Warning);
        break;
    }
    // After a Valid or Wrong notice, the dialog closes.
    accept();
}

void TfrmCodFisc::btnChiudiClick()
{
    // Closes without a check.
    reject();
}
