/*
 * Builds the full-screen year selection for the mail register and decides where closing it leads.
 * The constructor lays out a white card with the year field, the Apri button, and the guide and
 * exit icons, then wires the buttons. formShow fills in the current year and sets the hidden
 * caller tag to "avvio". A valid Apri opens that year on the register screen, sets the tag to
 * "protocollo" and closes. formClose reads the tag, so each handler must set it before closing.
 */
#include "TfrmMenuProtocollo.h"

#include "Numbering.h"
#include "archives/ArchiveDefinition.h"
#include "screens/TfrmProtocollo.h"
#include "shell/GuideTopics.h"
#include "shell/ScreenConventions.h"
#include "shell/Screens.h"
#include "shell/TfrmGuida.h"
#include "shell/Widgets.h"
#include "storage/FieldCodec.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmMenuProtocollo::TfrmMenuProtocollo(AppContext& ctx)
    : FullScreen(ctx, QStringLiteral("frmMenuProtocollo"), QStringLiteral(" Fascivo - Protocollo Posta"))
{
    formats::apply();
    QWidget* pan = container();
    // The hidden label holds the caller tag as text. Its starting text matches neither tag that
    // formClose tests, so a close made with that text leads nowhere.
    m_lblMemory = new QLabel(QStringLiteral("lblMemory"), pan);
    m_lblMemory->setObjectName(QStringLiteral("lblMemory"));
    m_lblMemory->hide();

    auto* title = new Picture(QStringLiteral("imgTitolo"), QStringLiteral(":/launcher/titolo.svg"), pan);
    title->setGeometry(197, 24, 600, 90);

    // The year box: a white card in the middle of the screen.
    auto* box = new Shape(QStringLiteral("shpAnno"), pan, QColor(0xFFFFFFFFu), QColor(0xFFE6EEF7u),
                          QColor(0xFF9DB7CFu), 10);
    box->setGeometry(222, 170, 550, 350);
    const QColor ink(0xFF1F3F66u);
    // Captures ink by reference, so it can be used only while the constructor runs. Each label it
    // paints gets the same window-text colour.
    auto paint = [&ink](QLabel* l) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, ink);
        l->setPalette(pal);
    };

    auto* logo = new Picture(QStringLiteral("imgLogo"), QStringLiteral(":/logos/anno.svg"), pan);
    logo->setGeometry(287, 190, 420, 120);

    lblInfo = new QLabel(
        QStringLiteral(
            "In questo ambiente è possibile protocollare i documenti interni e la posta in entrata e in "
            "uscita."),
        pan);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setAlignment(Qt::AlignCenter);
    lblInfo->setWordWrap(true);
    lblInfo->setFont(makeFont(QStringLiteral("Verdana"), 10));
    paint(lblInfo);
    lblInfo->setGeometry(262, 324, 470, 44);

    intAnnoPreventivi = new QLabel(QStringLiteral("Archivio Fascivo:"), pan);
    intAnnoPreventivi->setObjectName(QStringLiteral("intAnnoPreventivi"));
    intAnnoPreventivi->setAlignment(Qt::AlignCenter);
    intAnnoPreventivi->setFont(makeFont(QStringLiteral("Verdana"), 13, true));
    paint(intAnnoPreventivi);
    intAnnoPreventivi->setGeometry(262, 386, 470, 28);

    txtAnnoPreventivi = new QLineEdit(pan);
    txtAnnoPreventivi->setObjectName(QStringLiteral("txtAnnoPreventivi"));
    // Four characters limits typing only. Apri checks that the text is a year of digits.
    txtAnnoPreventivi->setMaxLength(4);
    txtAnnoPreventivi->setAlignment(Qt::AlignCenter);
    txtAnnoPreventivi->setFont(makeFont(QStringLiteral("Verdana"), 16, true));
    txtAnnoPreventivi->setGeometry(437, 436, 110, 36);

    titAnnoPreventivi =
        captionFor(txtAnnoPreventivi, QStringLiteral("titAnnoPreventivi"), QStringLiteral("Anno:"), pan);
    titAnnoPreventivi->setFont(makeFont(QStringLiteral("Verdana"), 13, true));
    titAnnoPreventivi->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    paint(titAnnoPreventivi);
    titAnnoPreventivi->setGeometry(325, 436, 100, 36);

    btnApriPreventivi = new QPushButton(QStringLiteral("Apri"), pan);
    btnApriPreventivi->setObjectName(QStringLiteral("btnApriPreventivi"));
    btnApriPreventivi->setAccessibleName(QStringLiteral("Apri il registro dell'anno"));
    btnApriPreventivi->setFont(makeFont(QStringLiteral("Verdana"), 11, true));
    btnApriPreventivi->setGeometry(559, 436, 100, 36);
    // Enter on the focused button opens the year, as on a dialog.
    btnApriPreventivi->setAutoDefault(true);

    imgGuida = new PictureButton(QStringLiteral("imgGuida"), QStringLiteral(":/icons/guida.svg"),
                                 QStringLiteral("Guida al Protocollo Posta"), pan);
    imgGuida->setGeometry(935, 12, 48, 48);
    imgEsci = new PictureButton(QStringLiteral("imgEsci"), QStringLiteral(":/icons/esci.svg"),
                                QStringLiteral("Torna al menu principale"), pan);
    imgEsci->setGeometry(935, 632, 48, 48);
    // The tooltips repeat the accessible names, so mouse users and screen-reader users get the
    // same words.
    for (PictureButton* b : {imgGuida, imgEsci})
        b->setToolTip(b->accessibleName());

    auto* conventions =
        new ScreenConventions(this, conventions::tableFor(QStringLiteral("TfrmMenuProtocollo")));
    conventions->install();

    connect(btnApriPreventivi, &QPushButton::clicked, this, &TfrmMenuProtocollo::btnApriPreventiviClick);
    connect(imgEsci, &PictureButton::clicked, this, &TfrmMenuProtocollo::imgEsciClick);
    connect(imgGuida, &PictureButton::clicked, this, &TfrmMenuProtocollo::imgGuidaClick);
}

void TfrmMenuProtocollo::formShow()
{
    // The clock's today formatted as "yyyy" always gives four digits, so the default year passes
    // the Apri check.
    txtAnnoPreventivi->setText(context().clock->today().toString(QStringLiteral("yyyy")));
    // The tag is reset at every show, so Esci, or any close before a valid Apri, goes back to the
    // launcher.
    m_lblMemory->setText(QStringLiteral("avvio"));
    txtAnnoPreventivi->setFocus(Qt::OtherFocusReason);
}

void TfrmMenuProtocollo::imgGuidaClick()
{
    TfrmGuida::showTopic(context(), this, guide::kRegister);
}

void TfrmMenuProtocollo::btnApriPreventiviClick()
{
    // Digits only, not just four characters: the year becomes part of a file
    // name, and text such as "../x" would lead out of the program folder.
    const QString year = txtAnnoPreventivi->text();
    // On a bad year the tag stays "avvio" and the screen stays open with the focus back on the
    // year.
    if (!numbering::isYearText(year)) {
        context().messages->notice(this, kYearWarning, NoticeKind::Warning);
        txtAnnoPreventivi->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The year is opened before the tag changes and before closing, so the register screen that
    // formClose presents already works on that year's file.
    context().screens->frmProtocollo->openYear(year);
    m_lblMemory->setText(QStringLiteral("protocollo"));
    close();
}

void TfrmMenuProtocollo::imgEsciClick()
{
    close();
}

void TfrmMenuProtocollo::formClose()
{
    // The tag is trimmed before it is compared; text matching neither tag leaves closing with no
    // onward screen.
    const QString tag = field::trimmed(m_lblMemory->text());
    if (tag == QLatin1String("avvio"))
        returnToLauncher();
    else if (tag == QLatin1String("protocollo"))
        context().screens->frmProtocollo->present();
}
