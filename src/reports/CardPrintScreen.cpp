/*
 * A fixed 364 by 287 dialog with a background shape, a logo and two buttons that prints one card
 * onto a report sheet. repDocumento is the template built from the sheet. On Stampa,
 * report::printCard fills it through valueFor, which by default returns the card's field named by
 * the memo and which subclasses override for composed rows. The card is held as an optional, and
 * without one every field reads empty.
 */
#include "CardPrintScreen.h"

#include "ReportPrinting.h"
#include "shell/Widgets.h"

#include <QPushButton>

CardPrintScreen::CardPrintScreen(AppContext& ctx, QWidget* owner, const QString& objectName,
                                 const report::CardSheet& sheet, std::optional<Record> card)
    : Dialog(ctx, owner, objectName, QStringLiteral(" Stampa scheda"), QSize(364, 287)),
      repDocumento(report::cardTemplate(sheet)), m_sheet(sheet), m_card(std::move(card))
{
    formats::apply();

    auto* background = new Shape(QStringLiteral("shpSfondo"), this, QColor(0xFFEBE9E9u), QColor(0xFFFFFFFFu));
    background->setGeometry(0, 0, 364, 287);

    imgLogo01 = new Picture(QStringLiteral("imgLogo01"), QStringLiteral(":/logos/stampa.svg"), this);
    imgLogo01->setGeometry(24, 20, 316, 191);
    imgLogo01->setAccessibleName(QStringLiteral("Stampa della scheda"));

    btnAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    btnAnnulla->setGeometry(36, 235, 137, 28);
    btnAnnulla->setAccessibleName(QStringLiteral("Annulla: chiudi senza stampare"));
    btnStampa = new QPushButton(QStringLiteral("Stampa"), this);
    btnStampa->setObjectName(QStringLiteral("btnStampa"));
    btnStampa->setGeometry(191, 235, 137, 28);
    btnStampa->setAccessibleName(QStringLiteral("Stampa la scheda corrente"));
    // Both buttons share the same font and pointing cursor.
    for (QPushButton* b : {btnAnnulla, btnStampa}) {
        b->setFont(makeFont(QStringLiteral("Verdana"), 9));
        b->setCursor(Qt::PointingHandCursor);
    }
    // Tab moves from Annulla to Stampa.
    setTabOrder(btnAnnulla, btnStampa);

    connect(btnAnnulla, &QPushButton::clicked, this, &CardPrintScreen::btnAnnullaClick);
    connect(btnStampa, &QPushButton::clicked, this, &CardPrintScreen::btnStampaClick);
}

CardPrintScreen::~CardPrintScreen() = default;

QString CardPrintScreen::fieldText(const QString& name) const
{
    // A memo that names no field of the card's layout prints empty instead of being looked up.
    if (!m_card || m_card->layout().indexOf(name) < 0) return QString();
    return m_card->text(name);
}

QString CardPrintScreen::valueFor(const QString& memo) const
{
    return fieldText(memo);
}

void CardPrintScreen::btnAnnullaClick()
{
    reject();
}

void CardPrintScreen::btnStampaClick()
{
    // A failure leaves the screen open; a cancelled dialog closes it like a
    // finished print.
    const bool printed = report::printCard(context(), this, *repDocumento, m_sheet,
                                           [this](const QString& memo) { return valueFor(memo); });
    // done is reached only when printCard returns. Both a finished and a cancelled print close the
    // screen, as Accepted and Rejected respectively.
    done(printed ? QDialog::Accepted : QDialog::Rejected);
}
