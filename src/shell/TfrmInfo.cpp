#include "TfrmInfo.h"

#include "ScreenConventions.h"
#include "Widgets.h"

#include <QPushButton>

#ifndef FASCIVO_VERSION
// A build that defines FASCIVO_VERSION sets the version shown; otherwise it reads 1.0.
#define FASCIVO_VERSION "1.0"
#endif

TfrmInfo::TfrmInfo(AppContext& ctx, QWidget* owner)
    : Dialog(ctx, owner, QStringLiteral("frmInfo"), QString::fromUtf8(" Informazioni su Fascivo"),
             QSize(473, 579))
{
    setStyleSheet(QStringLiteral("#frmInfo { background-color: #FFFFFF; }"));
    btnChiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    btnChiudi->setFont(makeFont(QStringLiteral("Verdana"), 12));
    btnChiudi->setGeometry(156, 522, 161, 41);
    btnChiudi->setAccessibleName(QStringLiteral("Chiudi le informazioni"));
    // As the dialog's default button, Chiudi is pressed by Enter.
    btnChiudi->setDefault(true);

    auto* logo = new Picture(QStringLiteral("imgLogo"), QStringLiteral(":/logos/info.svg"), this);
    logo->setGeometry(40, 18, 392, 54);

    auto* panel = new Shape(QStringLiteral("shpSfondo"), this, QColor(0xFFEEF3F9u), QColor(0xFFFFFFFFu),
                            QColor(0xFFC8D6E3u), 6);
    panel->setGeometry(24, 88, 425, 330);

    // Every text is a word-wrapping label with its own font, place and colour; a text holding HTML
    // tags is drawn as rich text.
    auto label = [this](const char* name, const QString& text, QFont font, QRect geometry, QColor colour) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(font);
        l->setGeometry(geometry);
        l->setWordWrap(true);
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, colour);
        l->setPalette(pal);
        return l;
    };
    const QColor ink(0xFF1F4E79u);
    const QColor text(0xFF303030u);
    label("lblProdotto", QStringLiteral("Fascivo"), makeFont(QStringLiteral("Arial"), 20, true),
          {44, 100, 385, 34}, ink);
    label("lblVersione", QStringLiteral("Versione %1").arg(QStringLiteral(FASCIVO_VERSION)),
          makeFont(QStringLiteral("Verdana"), 9), {44, 134, 385, 18}, text);
    label(
        "lblDescrizione",
        QString::fromUtf8("Archiviazione elettronica dei documenti per aziende, uffici, studi professionali "
                          "e famiglie: tre archivi di schede al posto dei registri di carta."),
        makeFont(QStringLiteral("Verdana"), 9), {44, 160, 385, 52}, text);

    const struct {
        const char* picture;
        const char* resource;
        const char* name;
        const char* title;
        const char* detail;
    } archives[] = {
        {"icoPosta", ":/icons/buste.svg", "lblPosta", "Protocollo Posta",
         "Il registro annuale della posta in entrata, in uscita e interna."},
        {"icoAtti", ":/icons/diploma.svg", "lblAtti", "Atti e Scritture",
         "Contratti, locazioni, scritture private e dichiarazioni firmate."},
        {"icoAltri", ":/icons/archivio.svg", "lblAltri", "Altri Documenti",
         "Ogni altro documento, singolo o raccolto in un fascicolo."},
    };
    int y = 222;
    for (const auto& a : archives) {
        auto* icon = new Picture(QString::fromLatin1(a.picture), QString::fromLatin1(a.resource), this);
        icon->setGeometry(44, y + 4, 36, 36);
        label(a.name,
              QStringLiteral("<b>%1</b><br>%2").arg(QString::fromUtf8(a.title), QString::fromUtf8(a.detail)),
              makeFont(QStringLiteral("Verdana"), 9), {92, y, 337, 44}, text);
        y += 56;
    }
    label("lblCopyright", QString::fromUtf8("© Fascivo Software. Tutti i diritti riservati."),
          makeFont(QStringLiteral("Verdana"), 8), {44, 390, 385, 18}, text);

    label("lblContatti", QStringLiteral("Per informazioni e assistenza scrivete a:"),
          makeFont(QStringLiteral("Verdana"), 9), {40, 436, 392, 20}, text);
    imgEmail = new PictureButton(QStringLiteral("imgEmail"), QStringLiteral(":/icons/email.svg"),
                                 QStringLiteral("Scrivi un messaggio di posta elettronica a Fascivo"), this);
    imgEmail->setGeometry(40, 472, 23, 16);
    imgEmail->setToolTip(imgEmail->accessibleName());
    // The link shows the mail address itself; addPartner ties the icon to it.
    lnkWeb = new LinkLabel(QStringLiteral("lnkWeb"), kMailAddress, this);
    lnkWeb->move(72, 468);
    lnkWeb->addPartner(imgEmail);

    btnChiudi->setFocus(Qt::OtherFocusReason);
    applyHandCursor(this);

    connect(lnkWeb, &LinkLabel::activated, this, &TfrmInfo::lnkWebClick);
    // Link and icon lead to the same handler, so either opens the same message.
    connect(imgEmail, &PictureButton::clicked, this, &TfrmInfo::lnkWebClick);
    connect(btnChiudi, &QPushButton::clicked, this, &TfrmInfo::btnChiudiClick);
}

QString TfrmInfo::mailTarget()
{
    // TMisc::toUrl strips the quotes, then sees the mailto: prefix and parses the whole text,
    // subject and body included, in tolerant mode.
    return QLatin1Char('"') + QStringLiteral("mailto:") + kMailAddress + QStringLiteral("?subject=") +
           QStringLiteral("Software Fascivo") + QStringLiteral("&body=") +
           QStringLiteral("Salve, desidererei avere le seguenti informazioni sul software in oggetto:") +
           QLatin1Char('"');
}

void TfrmInfo::lnkWebClick()
{
    // The quoted mailto text goes to TMisc, which hands it to the desktop's mail program.
    context().misc->Open(mailTarget());
}

void TfrmInfo::btnChiudiClick()
{
    close();
}
