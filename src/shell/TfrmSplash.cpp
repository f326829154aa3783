/*
 * Builds the modal splash dialog: artwork filling most of the window, a close button that is the
 * default, and a web link paired with an icon. Clicking the link text or the icon opens the
 * launcher's web address through the context's misc->Open. The close button simply closes the
 * dialog.
 */
#include "TfrmSplash.h"

#include "ScreenConventions.h"
#include "TfrmAvvio.h"
#include "Widgets.h"

#include <QPushButton>

TfrmSplash::TfrmSplash(AppContext& ctx, QWidget* owner)
    : Dialog(ctx, owner, QStringLiteral("frmSplash"),
             QString::fromUtf8(" Fascivo - Software realizzato da Fascivo Software"), QSize(661, 467))
{
    setStyleSheet(QStringLiteral("#frmSplash { background-color: #FFFFFF; }"));
    btnChiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    btnChiudi->setFont(makeFont(QStringLiteral("Verdana"), 12));
    btnChiudi->setGeometry(418, 414, 225, 36);
    btnChiudi->setAccessibleName(QStringLiteral("Chiudi"));
    // As the default button it is pressed by Enter, except when the link has the focus, because
    // the link handles Enter itself and opens instead.
    btnChiudi->setDefault(true);

    auto* logo = new Picture(QStringLiteral("imgLogo"), QStringLiteral(":/logos/splash.svg"), this);
    logo->setGeometry(18, 16, 625, 380);
    logo->setAccessibleName(QStringLiteral("Fascivo Software"));

    imgWeb = new PictureButton(QStringLiteral("imgWeb"), QStringLiteral(":/icons/web.svg"),
                               QStringLiteral("Visita il sito www.fascivo.it"), this);
    imgWeb->setGeometry(18, 414, 39, 36);
    imgWeb->setToolTip(imgWeb->accessibleName());
    lnkWeb = new LinkLabel(QStringLiteral("lnkWeb"), QStringLiteral("www.fascivo.it"), this);
    lnkWeb->move(66, 420);
    // The link's event filter takes mouse presses and releases on the icon. The icon therefore
    // colours the link while held, and a left release on it opens the link through activated.
    lnkWeb->addPartner(imgWeb);

    btnChiudi->setFocus(Qt::OtherFocusReason);
    applyHandCursor(this);

    connect(lnkWeb, &LinkLabel::activated, this, &TfrmSplash::lnkWebClick);
    connect(imgWeb, &PictureButton::clicked, this, &TfrmSplash::lnkWebClick);
    connect(btnChiudi, &QPushButton::clicked, this, &TfrmSplash::btnChiudiClick);
}

void TfrmSplash::lnkWebClick()
{
    context().misc->Open(TfrmAvvio::kWebAddress);
}

void TfrmSplash::btnChiudiClick()
{
    close();
}
