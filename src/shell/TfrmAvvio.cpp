/*
 * Builds the launcher screen from picture buttons and routes each press to another screen, a
 * dialog, a backup action or the end of the program. Every archive tile is three pictures wired to
 * one handler. Each time the launcher is shown it counts the expiring deeds and shows the figure
 * as a red badge on the deadlines tile. Small archives are counted on the spot; large ones are
 * counted on a pool thread whose result comes back to the main thread and is dropped if a newer
 * count was asked for or the launcher is gone.
 */
#include "TfrmAvvio.h"

#include "GuideTopics.h"
#include "ScreenConventions.h"
#include "Screens.h"
#include "TfrmGuida.h"
#include "TfrmInfo.h"
#include "TfrmSplash.h"
#include "Widgets.h"
#include "reports/ReportPrinting.h"
#include "retrieval/Deadlines.h"
#include "retrieval/TfrmScadenze.h"
#include "screens/TfrmAltri.h"
#include "screens/TfrmAtti.h"
#include "screens/TfrmMenuProtocollo.h"
#include "storage/StorageError.h"
#include "tools/BackupActions.h"
#include "tools/TfrmVerifica.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QThreadPool>

TfrmAvvio::TfrmAvvio(AppContext& ctx)
    : FullScreen(ctx, QStringLiteral("frmAvvio"), QStringLiteral(" Fascivo"))
{
    formats::apply();
    setBackground(QColor(0xFF1F4E79u), QColor(0xFFFFFFFFu));
    QWidget* pan = container();

    auto* title = new Picture(QStringLiteral("imgTitolo"), QStringLiteral(":/launcher/titolo.svg"), pan);
    title->setGeometry(197, 18, 600, 90);
    auto* subtitle =
        new Picture(QStringLiteral("imgSottotitolo"), QStringLiteral(":/launcher/sottotitolo.svg"), pan);
    subtitle->setGeometry(0, 120, 995, 40);

    // Every picture on the launcher is made by this helper, so each gets its object name, picture,
    // accessible name and place in one step; pan parents them all.
    auto button = [pan](const char* name, const char* resource, const QString& accessible, QRect geometry) {
        auto* b =
            new PictureButton(QString::fromLatin1(name), QString::fromLatin1(resource), accessible, pan);
        b->setGeometry(geometry);
        return b;
    };

    imgInfo =
        button("imgInfo", ":/icons/info.svg", QStringLiteral("Informazioni su Fascivo"), {12, 12, 48, 48});
    imgGuida = button("imgGuida", ":/icons/guida.svg", QStringLiteral("Guida: uno sguardo a Fascivo"),
                      {935, 12, 48, 48});

    // One row per tile: the three member pointers it fills, then the object name, picture and
    // accessible name of picture, button and description, in that order.
    struct Tile {
        PictureButton** picture;
        PictureButton** btn;
        PictureButton** inf;
        const char* names[3];
        const char* resources[3];
        QString accessible[3];
    };
    const Tile tiles[] = {
        {&imgPosta,
         &btnPosta,
         &infPosta,
         {"imgPosta", "btnPosta", "infPosta"},
         {":/launcher/tile_posta.svg", ":/launcher/btn_posta.svg", ":/launcher/inf_posta.svg"},
         {QStringLiteral("Apri il Protocollo Posta"), QStringLiteral("Protocollo Posta"),
          QStringLiteral("Registro annuale della posta in entrata, in uscita e interna")}},
        {&imgAtti,
         &btnAtti,
         &infAtti,
         {"imgAtti", "btnAtti", "infAtti"},
         {":/launcher/tile_atti.svg", ":/launcher/btn_atti.svg", ":/launcher/inf_atti.svg"},
         {QStringLiteral("Apri l'archivio Atti e Scritture"), QStringLiteral("Atti e Scritture"),
          QStringLiteral("Contratti, locazioni, scritture private e dichiarazioni")}},
        {&imgAltri,
         &btnAltri,
         &infAltri,
         {"imgAltri", "btnAltri", "infAltri"},
         {":/launcher/tile_altri.svg", ":/launcher/btn_altri.svg", ":/launcher/inf_altri.svg"},
         {QStringLiteral("Apri l'archivio Altri Documenti"), QStringLiteral("Altri Documenti"),
          QStringLiteral("Ogni altro documento: pratiche, circolari, corrispondenza")}},
        {&imgScadenze,
         &btnScadenze,
         &infScadenze,
         {"imgScadenze", "btnScadenze", "infScadenze"},
         {":/launcher/tile_scadenze.svg", ":/launcher/btn_scadenze.svg", ":/launcher/inf_scadenze.svg"},
         {QStringLiteral("Apri le Scadenze"), QStringLiteral("Scadenze"), kDeadlinesHint}},
    };
    // Four tiles side by side, each drawn at 220 of its 260 units.
    int x = 22;
    // Each tile stacks picture (y 206), button (y 412) and description (y 466) in a 220-wide
    // column; columns start at 22, 267, 512 and 757, so the last ends at 977.
    for (const Tile& t : tiles) {
        *t.picture = button(t.names[0], t.resources[0], t.accessible[0], {x, 206, 220, 195});
        *t.btn = button(t.names[1], t.resources[1], t.accessible[1], {x, 412, 220, 44});
        *t.inf = button(t.names[2], t.resources[2], t.accessible[2], {x, 466, 220, 68});
        x += 245;
    }
    // The reminder: a round count on the deadlines picture's corner.
    lblAvvisoScadenze = new QLabel(pan);
    lblAvvisoScadenze->setObjectName(QStringLiteral("lblAvvisoScadenze"));
    lblAvvisoScadenze->setAlignment(Qt::AlignCenter);
    lblAvvisoScadenze->setFont(makeFont(QStringLiteral("Verdana"), 11, true));
    lblAvvisoScadenze->setStyleSheet(QStringLiteral(
        "QLabel { background: #C0392B; color: #FFFFFF; border: 2px solid #FFFFFF; border-radius: 20px; }"));
    // Worked through: the deadlines picture spans x 757 to 976 from y 206, so the 40-by-40 badge
    // sits at x 932, y 200, jutting 6 above the picture; a radius of half the side makes it round.
    lblAvvisoScadenze->setGeometry(imgScadenze->geometry().right() - 44, imgScadenze->y() - 6, 40, 40);
    // Clicks pass through the badge to the picture beneath, which opens the deadlines screen.
    lblAvvisoScadenze->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Stays hidden until applyReminder finds at least one expiring deed.
    lblAvvisoScadenze->hide();

    imgCopyright = button("imgCopyright", ":/icons/copyright.svg",
                          QStringLiteral("Informazioni sull'autore di Fascivo"), {12, 632, 48, 48});
    imgSito = button("imgSito", ":/launcher/sito.svg", QStringLiteral("Visita il sito www.fascivo.it"),
                     {407, 640, 180, 32});
    imgEsci = button("imgEsci", ":/icons/esci.svg", QStringLiteral("Esci dal programma"), {935, 632, 48, 48});
    // These icons carry no text of their own, so the tooltip repeats the accessible name.
    for (PictureButton* b : {imgInfo, imgGuida, imgCopyright, imgSito, imgEsci})
        b->setToolTip(b->accessibleName());

    // The care of the archives, in a centred row beneath the tiles.
    const struct {
        PictureButton** picture;
        const char* name;
        const char* resource;
        QString accessible;
        QString hint;
    } care[] = {
        {&imgCopia, "imgCopia", ":/launcher/copia.svg", QStringLiteral("Copia di sicurezza"),
         QStringLiteral("Crea una copia di sicurezza di tutti gli archivi.")},
        {&imgRipristina, "imgRipristina", ":/launcher/ripristina.svg",
         QStringLiteral("Ripristina da una copia di sicurezza"),
         QStringLiteral("Ripristina gli archivi da una copia di sicurezza.")},
        {&imgVerifica, "imgVerifica", ":/launcher/verifica.svg", QStringLiteral("Verifica archivi"),
         QString::fromUtf8("Verifica l'integrità degli archivi.")},
    };
    // Buttons 260 wide step 300 from x 67, so they sit at 67, 367 and 667 and the row ends at 927.
    int careX = 67;
    for (const auto& c : care) {
        *c.picture = button(c.name, c.resource, c.accessible, {careX, 588, 260, 36});
        (*c.picture)->setAccessibleDescription(c.hint);
        (*c.picture)->setToolTip(c.hint);
        careX += 300;
    }

    // Pictures only, yet reachable without a mouse: Tab walks the tiles'
    // buttons, the care of the archives and the icons, Space or Enter presses the one reached.
    QWidget* previous = nullptr;
    for (PictureButton* b : {btnPosta, btnAtti, btnAltri, btnScadenze, imgCopia, imgRipristina, imgVerifica,
                             imgInfo, imgGuida, imgCopyright, imgSito, imgEsci}) {
        // TabFocus lets the keyboard reach each button while a mouse click does not move focus
        // onto it.
        b->setFocusPolicy(Qt::TabFocus);
        // Each button is chained after the one before, so the order of this list is the Tab order.
        if (previous) setTabOrder(previous, b);
        previous = b;
    }
    btnPosta->setFocus();

    // Picture, button and description of a tile all lead to the same screen.
    for (PictureButton* b : {imgPosta, btnPosta, infPosta})
        connect(b, &PictureButton::clicked, this, &TfrmAvvio::imgPostaClick);
    for (PictureButton* b : {imgAtti, btnAtti, infAtti})
        connect(b, &PictureButton::clicked, this, &TfrmAvvio::imgAttiClick);
    for (PictureButton* b : {imgAltri, btnAltri, infAltri})
        connect(b, &PictureButton::clicked, this, &TfrmAvvio::imgAltriClick);
    for (PictureButton* b : {imgScadenze, btnScadenze, infScadenze})
        connect(b, &PictureButton::clicked, this, &TfrmAvvio::imgScadenzeClick);
    connect(imgInfo, &PictureButton::clicked, this, &TfrmAvvio::imgInfoClick);
    connect(imgGuida, &PictureButton::clicked, this, &TfrmAvvio::imgGuidaClick);
    connect(imgCopyright, &PictureButton::clicked, this, &TfrmAvvio::imgCopyrightClick);
    connect(imgSito, &PictureButton::clicked, this, &TfrmAvvio::imgSitoClick);
    connect(imgEsci, &PictureButton::clicked, this, &TfrmAvvio::imgEsciClick);
    connect(imgCopia, &PictureButton::clicked, this, &TfrmAvvio::imgCopiaClick);
    connect(imgRipristina, &PictureButton::clicked, this, &TfrmAvvio::imgRipristinaClick);
    connect(imgVerifica, &PictureButton::clicked, this, &TfrmAvvio::imgVerificaClick);
}

void TfrmAvvio::imgPostaClick()
{
    switchTo(context().screens->frmMenuProtocollo);
}
void TfrmAvvio::imgAttiClick()
{
    switchTo(context().screens->frmAtti);
}
void TfrmAvvio::imgAltriClick()
{
    switchTo(context().screens->frmAltri);
}
void TfrmAvvio::imgScadenzeClick()
{
    switchTo(context().screens->frmScadenze);
}

// The count is taken again each time the launcher is shown, so changes made on other screens reach
// the badge.
void TfrmAvvio::formShow()
{
    showReminder();
}

namespace {

// Shared by the on-the-spot and the pooled count; it touches no widget, so it can run on a pool
// thread.
int expiringOrNone(const QString& deedsPath, QDate today)
{
    try {
        return expiringDeedsCount(deedsPath, today);
    } catch (const StorageError&) {
        // An archive that cannot be read shows no reminder; the deadlines screen says why.
        return 0;
    }
}

} // namespace

void TfrmAvvio::showReminder()
{
    const QString path = context().programFile(archives::deeds().fileName());
    const QDate today = context().clock->today();
    // Each call takes a new round number; a count that comes back under an older number belongs to
    // a superseded request and is ignored.
    const int round = ++m_reminderRound;
    // Up to kCountAtOnce, 16 << 20 = 16,777,216 bytes, the count runs here and blocks the launcher
    // briefly; a missing file reports size 0 and is counted here as well.
    if (QFileInfo(path).size() <= kCountAtOnce) {
        // Clearing the flag here also covers a pooled count still running from an earlier showing:
        // its round is now old, so its result will be dropped.
        m_counting = false;
        applyReminder(expiringOrNone(path, today));
        return;
    }
    // A large archive takes a second or more to read: the launcher answers
    // meanwhile, its tile as it was, and takes the count when it comes.
    m_counting = true;
    // The QPointer becomes null if the launcher is destroyed before the count returns.
    QPointer<TfrmAvvio> self(this);
    QThreadPool::globalInstance()->start([self, path, today, round] {
        const int expiring = expiringOrNone(path, today);
        // Queued to qApp, the result is applied on the main thread, where the widgets live.
        QMetaObject::invokeMethod(
            qApp,
            [self, expiring, round] {
                // A destroyed launcher or a newer round discards this result, leaving m_counting
                // as the newer request set it.
                if (!self || self->m_reminderRound != round) return;
                self->m_counting = false;
                self->applyReminder(expiring);
            },
            Qt::QueuedConnection);
    });
}

// Badge, tooltip and the deadlines button's accessible description change together, so the figure
// reads the same by eye and by screen reader.
void TfrmAvvio::applyReminder(int expiring)
{
    // Nothing pops up: the tile carries the count, the button says it.
    m_expiring = expiring;
    if (m_expiring > 0) {
        const QString text = reminderText(m_expiring);
        // The round badge holds two digits; the description gives the whole count.
        lblAvvisoScadenze->setText(m_expiring > 99 ? QStringLiteral("99+") : QString::number(m_expiring));
        lblAvvisoScadenze->setAccessibleName(text);
        lblAvvisoScadenze->setToolTip(text);
        lblAvvisoScadenze->show();
        // raise puts the badge on top of its siblings so no picture drawn later covers it.
        lblAvvisoScadenze->raise();
        btnScadenze->setAccessibleDescription(text);
        btnScadenze->setToolTip(text);
    } else {
        lblAvvisoScadenze->hide();
        // With no count the button falls back to the tile's fixed hint and loses its tooltip.
        btnScadenze->setAccessibleDescription(kDeadlinesHint);
        btnScadenze->setToolTip(QString());
    }
}

void TfrmAvvio::imgInfoClick()
{
    openDialog<TfrmInfo>(context(), this);
}
void TfrmAvvio::imgGuidaClick()
{
    TfrmGuida::showTopic(context(), this, guide::kOverview);
}
void TfrmAvvio::imgCopyrightClick()
{
    openDialog<TfrmSplash>(context(), this);
}
void TfrmAvvio::imgSitoClick()
{
    context().misc->Open(kWebAddress);
}
void TfrmAvvio::imgEsciClick()
{
    // Exit ends the whole program, not just this screen.
    context().endProgram();
}
void TfrmAvvio::imgCopiaClick()
{
    backup::backUp(context(), this);
}
void TfrmAvvio::imgRipristinaClick()
{
    backup::restoreFrom(context(), this);
}
void TfrmAvvio::imgVerificaClick()
{
    AppContext& ctx = context();
    // The callback gives the dialog a printer that sends a title and list of lines to
    // printListReport with this context.
    openDialog<TfrmVerifica>(ctx, this, QString(), [&ctx](TfrmVerifica& dialog) {
        dialog.setPrinter([&ctx](QWidget* owner, const QString& title, const QStringList& lines) {
            printListReport(ctx, owner, title, lines);
        });
    });
}
// Closing the launcher window ends the program, the same as the exit icon.
void TfrmAvvio::formClose()
{
    context().endProgram();
}
