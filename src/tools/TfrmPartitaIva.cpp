#include "TfrmPartitaIva.h"

#include "VatNumber.h"
#include "shell/ScreenConventions.h"
#include "shell/Widgets.h"
#include "storage/FieldCodec.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

namespace {

// Digits 0 to 9 only, and no more than a VAT number has. A longer number
// handed over by the deeds screen stays whole, to be reported as too long,
// and can be shortened but not lengthened.
class UpToElevenDigits final : public QValidator {
public:
    explicit UpToElevenDigits(QLineEdit* edit) : QValidator(edit)
    {
        connect(edit, &QLineEdit::textChanged, this,
                [this](const QString& text) { m_size = int(text.size()); });
    }
    State validate(QString& input, int&) const override
    {
        if (input.size() > vatnumber::kLength && input.size() >= m_size) return Invalid;
        for (QChar c : input) {
            if (c < u'0' || c > u'9') return Invalid;
        }
        return Acceptable;
    }

private:
    int m_size = 0;
};

} // namespace

TfrmPartitaIva::TfrmPartitaIva(AppContext& ctx, QWidget* owner)
    : Dialog(ctx, owner, QStringLiteral("frmPartitaIva"), QString::fromUtf8(" Controllo partita IVA"),
             QSize(480, 254))
{
    formats::apply();
    auto* background = new Shape(QStringLiteral("shpSfondo"), this, QColor(0xFFEBE9E9u), QColor(0xFFFFFFFFu));
    background->setGeometry(0, 0, 480, 254);

    imgLogo = new Picture(QStringLiteral("imgLogo"), QStringLiteral(":/logos/checker.svg"), this);
    imgLogo->setGeometry(29, 12, 421, 73);

    lblTitolo = new QLabel(
        QStringLiteral("Immettere il numero di partita IVA e premere il pulsante di controllo."), this);
    lblTitolo->setObjectName(QStringLiteral("lblTitolo"));
    lblTitolo->setFont(makeFont(QStringLiteral("Arial"), 12));
    lblTitolo->setAlignment(Qt::AlignCenter);
    lblTitolo->setWordWrap(true);
    lblTitolo->setGeometry(6, 90, 468, 44);

    txtPartitaIva = new QLineEdit(this);
    txtPartitaIva->setObjectName(QStringLiteral("txtPartitaIva"));
    txtPartitaIva->setFont(makeFont(QStringLiteral("Courier New"), 20, true));
    txtPartitaIva->setAlignment(Qt::AlignCenter);
    txtPartitaIva->setGeometry(90, 138, 300, 42);
    lblTitolo->setBuddy(txtPartitaIva);
    txtPartitaIva->setAccessibleName(QStringLiteral("Partita IVA"));
    txtPartitaIva->setAccessibleDescription(lblTitolo->text());

    btnControlla = new QPushButton(QStringLiteral("Controlla"), this);
    btnControlla->setObjectName(QStringLiteral("btnControlla"));
    btnControlla->setGeometry(96, 204, 160, 28);
    btnControlla->setAccessibleName(QStringLiteral("Controlla la partita IVA"));
    btnChiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    btnChiudi->setGeometry(268, 204, 116, 28);
    // Enter presses the button that has the focus.
    for (QPushButton* b : {btnControlla, btnChiudi})
        b->setFont(makeFont(QStringLiteral("Verdana"), 9, true));

    setTabOrder(txtPartitaIva, btnControlla);
    setTabOrder(btnControlla, btnChiudi);

    // Enter moves to Controlla; only digits reach the field.
    (new ScreenConventions(this, conventions::tableFor(QStringLiteral("TfrmPartitaIva"))))->install();
    // At most eleven digits can be typed or pasted. Not a maximum length:
    // that would also cut a longer number handed over by the deeds screen,
    // which must be reported as too long rather than checked in part.
    txtPartitaIva->setValidator(new UpToElevenDigits(txtPartitaIva));

    connect(btnControlla, &QPushButton::clicked, this, &TfrmPartitaIva::btnControllaClick);
    connect(btnChiudi, &QPushButton::clicked, this, &TfrmPartitaIva::btnChiudiClick);
}

void TfrmPartitaIva::formShow()
{
    txtPartitaIva->setFocus(Qt::OtherFocusReason);
}

void TfrmPartitaIva::btnControllaClick()
{
    const QString text = txtPartitaIva->text();
    const QString number = field::asciiUpper(text);
    if (number.size() != vatnumber::kLength) {
        context().messages->notice(this, kWrongLength, NoticeKind::Warning);
        txtPartitaIva->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (vatnumber::checkDigitFits(number)) {
        const QString office = vatnumber::officeName(vatnumber::officeCode(text));
        context().messages->notice(this, kValid + office + QLatin1Char('.'), NoticeKind::Information);
    } else {
        context().messages->notice(this, kWrong, NoticeKind::Warning);
    }
    accept();
}

void TfrmPartitaIva::btnChiudiClick()
{
    reject();
}
