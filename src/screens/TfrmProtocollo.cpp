/*
 * Card screen of the yearly mail register, built on RecordScreen from the setup that registerSetup
 * returns. openYear stores the year's file in the hidden lblFile; archivePath, the search, the
 * summary and the export all work on that file. cmdNuovoClick reads the numbering settings into
 * the hidden lblInizio and lblSolare, counts the cards in the file and proposes the next number,
 * and saveNumbering passes those same values to the save step. formShow and formClose load and
 * store the office and the operator in the settings file, so they carry over between runs.
 */
#include "TfrmProtocollo.h"

#include "Numbering.h"
#include "TfrmNumerazione.h"
#include "output/TfrmExpProtocollo.h"
#include "output/TfrmStampaProtocollo.h"
#include "retrieval/TfrmRiepProtocollo.h"
#include "retrieval/TfrmTrovaProtocollo.h"
#include "shell/GuideTopics.h"
#include "shell/Widgets.h"
#include "storage/ArchiveFile.h"
#include "storage/FieldCodec.h"
#include "storage/Settings.h"
#include "storage/StorageError.h"

#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

RecordScreenSetup registerSetup()
{
    RecordScreenSetup s;
    s.screenClass = QStringLiteral("TfrmProtocollo");
    s.layout = &layouts::mailRegister();
    s.mandatory = mandatoryOf(archives::mailRegister());
    // These two fields survive clearing the card, so the office and operator loaded in formShow
    // stay filled for every new card.
    s.keptOnClear = {QStringLiteral("txtUfficio"), QStringLiteral("txtOperatore")};
    s.firstField = QStringLiteral("txtNumero");
    s.clearControl = QStringLiteral("imgCancella01");
    // The same tag that TfrmNumerazione tests before it reads or writes the numbering settings.
    s.callerTag = QStringLiteral("protocollo");
    s.guideTopic = guide::kRegister;
    // The search and the export work on the year file the screen has open.
    // A card picked from the list of every year opens in its own year.
    s.openSearch = [](RecordScreen& screen) {
        auto& reg = static_cast<TfrmProtocollo&>(screen);
        // The list searches only the file the screen currently has open.
        TfrmTrovaProtocollo list(reg.context(), &reg, reg.registerFile());
        list.setTag(reg.attachmentsTag());
        // A card chosen from another year switches the screen to that year's file through
        // openYear.
        QObject::connect(&list, &CardListScreen::yearChosen, &reg, &TfrmProtocollo::openYear);
        reg.takeCardsFrom(list);
        // The list is a local object, so it and its connection to openYear last only for this
        // call.
        reg.context().dialogs->run(list);
    };
    s.openPrint = printOpener<TfrmStampaProtocollo>();
    s.openExport = [](RecordScreen& screen) {
        // The cast holds because registerSetup is used only by the TfrmProtocollo constructor.
        TfrmExpProtocollo dialog(screen.context(), &screen,
                                 static_cast<TfrmProtocollo&>(screen).registerFile());
        screen.context().dialogs->run(dialog);
    };
    return s;
}

// Colours of the card's sections.
const QColor kPanel(0xFFC8D6E3u);
const QColor kBox(0xFFFFFFFFu);
const QColor kBoxBorder(0xFF9DB7CFu);
const QColor kSectionTop(0xFFE6EEF7u);
const QColor kSectionBorder(0xFFB4C8DCu);
const QColor kAccent(0xFF3030DDu);

// Hidden labels keep the screen's state as text that the handlers read and write.
QLabel* hiddenLabel(const char* name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->hide();
    return l;
}

} // namespace

TfrmProtocollo::TfrmProtocollo(AppContext& ctx)
    : RecordScreen(ctx, QStringLiteral("frmProtocollo"), QStringLiteral(" Fascivo - Protocollo Posta"),
                   registerSetup())
{
    // The copy-clearing control comes from the base class, named by clearControl in the setup.
    imgCancella01 = clearCopyControl;
    txtNumero = edit(QStringLiteral("txtNumero"));
    txtDataReg = edit(QStringLiteral("txtDataReg"));
    txtUfficio = edit(QStringLiteral("txtUfficio"));
    txtOperatore = edit(QStringLiteral("txtOperatore"));
    txtCategoria = edit(QStringLiteral("txtCategoria"));
    txtCollocazione = edit(QStringLiteral("txtCollocazione"));
    txtOggetto = edit(QStringLiteral("txtOggetto"));
    txtDataSpe = edit(QStringLiteral("txtDataSpe"));
    txtDataRic = edit(QStringLiteral("txtDataRic"));
    txtFormato = edit(QStringLiteral("txtFormato"));
    txtPagine = edit(QStringLiteral("txtPagine"));
    txtRiferimenti = edit(QStringLiteral("txtRiferimenti"));
    txtNote = edit(QStringLiteral("txtNote"));
    txtMittente = edit(QStringLiteral("txtMittente"));
    txtRecapitoMit = edit(QStringLiteral("txtRecapitoMit"));
    txtDestinatario = edit(QStringLiteral("txtDestinatario"));
    txtRecapitoDes = edit(QStringLiteral("txtRecapitoDes"));

    QWidget* pan = container();
    lblFile = hiddenLabel("lblFile", QString(), pan);
    // Defaults until the first New reads the settings. saveNumbering reads these labels, so a save
    // before any New uses "1" and "ANNO".
    lblInizio = hiddenLabel("lblInizio", QStringLiteral("1"), pan);
    lblSolare = hiddenLabel("lblSolare", QStringLiteral("ANNO"), pan);

    // The panel fills the whole container; every section and the toolbar are laid over it.
    addSurface("shpContainer", {0, 0, kContainerWidth, kContainerHeight}, kPanel, QColor(), QColor(), 8);
    buildToolbar();
    buildCard();
    finishControls();

    const QList<QWidget*> tabOrder = {
        optEntrata,      optUscita,      optInterna,      txtNumero,  txtDataReg,  txtUfficio,
        txtOperatore,    txtCategoria,   txtCollocazione, txtOggetto, txtDataSpe,  txtDataRic,
        txtFormato,      txtPagine,      txtRiferimenti,  txtNote,    txtMittente, txtRecapitoMit,
        txtDestinatario, txtRecapitoDes, txtCopia,        btnSfoglia, btnApri};
    // Chains each widget to the next, so the 23 widgets give 22 calls; the last one gets no
    // successor.
    for (int i = 0; i + 1 < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i], tabOrder[i + 1]);

    connect(cmdNumerazione, &PictureButton::clicked, this, &TfrmProtocollo::cmdNumerazioneClick);
    connect(cmdRiepilogo, &PictureButton::clicked, this, &TfrmProtocollo::cmdRiepilogoClick);
}

void TfrmProtocollo::buildToolbar()
{
    cmdRiepilogo = toolButton("cmdRiepilogo", ":/icons/riepilogo.svg",
                              QStringLiteral("Riepilogo: documenti protocollati in un intervallo di tempo"));
    cmdNumerazione = toolButton("cmdNumerazione", ":/icons/numerazione.svg",
                                QStringLiteral("Numerazione: imposta il numero iniziale del protocollo"));
    // Ctrl+R and Ctrl+U act on the same buttons as a click.
    addKey(QKeySequence(Qt::CTRL | Qt::Key_R), cmdRiepilogo);
    addKey(QKeySequence(Qt::CTRL | Qt::Key_U), cmdNumerazione);
    layToolbar({
        {"shpPulsanti01", {cmdNuovo, cmdSalva, cmdTrova, cmdRiepilogo}},
        {"shpPulsanti02", {cmdFile}},
        {"shpPulsanti03", {cmdStampa}},
        {"shpPulsanti04", {cmdPrimo, cmdIndietro, lblPosizione, cmdAvanti, cmdUltimo}},
        {"shpPulsanti05", {cmdEsporta, cmdNumerazione}},
        {"shpPulsanti06", {cmdGuida, cmdEsci}},
    });
}

void TfrmProtocollo::buildCard()
{
    QWidget* pan = container();
    addSurface("shpBody", {8, 72, 979, 582}, kBox, QColor(), kBoxBorder, 6);

    // The mail type box, and the register's name beside it.
    panTipo = new QWidget(pan);
    panTipo->setObjectName(QStringLiteral("panTipo"));
    panTipo->setGeometry(20, 82, 470, 40);
    panTipo->setAccessibleName(QStringLiteral("Tipologia di posta"));
    auto* bkgTipo = new Shape(QStringLiteral("bkgTipo"), panTipo, kSectionTop, kBox, kSectionBorder, 5);
    bkgTipo->setGeometry(0, 0, 470, 40);
    auto* envelopes = new Picture(QStringLiteral("icoTipo"), QStringLiteral(":/icons/buste.svg"), panTipo);
    envelopes->setGeometry(8, 4, 32, 32);
    optEntrata = new QRadioButton(QStringLiteral("In entrata"), panTipo);
    optUscita = new QRadioButton(QStringLiteral("In uscita"), panTipo);
    optInterna = new QRadioButton(QStringLiteral("Interna"), panTipo);
    // Each radio sits 138 pixels right of the previous one: x is 56, 194 and 332.
    int rx = 56;
    for (auto [radio, name] : {std::pair{optEntrata, "optEntrata"}, std::pair{optUscita, "optUscita"},
                               std::pair{optInterna, "optInterna"}}) {
        radio->setObjectName(QString::fromLatin1(name));
        radio->setFont(makeFont(QStringLiteral("Verdana"), 10, true));
        radio->setGeometry(rx, 9, 130, 22);
        rx += 138;
    }

    m_lblTitolo = new QLabel(pan);
    m_lblTitolo->setObjectName(QStringLiteral("lblTitolo"));
    m_lblTitolo->setGeometry(500, 82, 475, 40);
    m_lblTitolo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblTitolo->setFont(makeFont(QStringLiteral("Verdana"), 15, true));
    QPalette titlePalette = m_lblTitolo->palette();
    titlePalette.setColor(QPalette::WindowText, QColor(0xFF1F4E79u));
    m_lblTitolo->setPalette(titlePalette);

    // Four sections, each a tinted box with a coloured stripe down its left.
    auto section = [this](int n, QRect r) {
        // Names are built from n, e.g. section 1 gives "bkgSez01" and "sfoSez01".
        const QByteArray bkg = QByteArrayLiteral("bkgSez0") + QByteArray::number(n);
        const QByteArray sfo = QByteArrayLiteral("sfoSez0") + QByteArray::number(n);
        addSurface(bkg.constData(), r, kSectionTop, kBox, kSectionBorder, 5);
        // The stripe is 5 pixels wide, inset 1 from the left and 6 from the top and bottom. For
        // section 1 (y 130, height 58) it runs from y 136 with height 46.
        addSurface(sfo.constData(), {r.x() + 1, r.y() + 6, 5, r.height() - 12}, kAccent, QColor(), QColor(),
                   2);
    };
    section(1, {20, 130, 955, 58});
    placeField(QStringLiteral("txtNumero"), 36, 136, 170);
    placeField(QStringLiteral("txtDataReg"), 222, 136, 130);
    placeField(QStringLiteral("txtUfficio"), 368, 136, 290);
    placeField(QStringLiteral("txtOperatore"), 673, 136, 290);

    section(2, {20, 196, 955, 248});
    placeField(QStringLiteral("txtCategoria"), 36, 202, 300);
    placeField(QStringLiteral("txtCollocazione"), 352, 202, 611);
    placeField(QStringLiteral("txtOggetto"), 36, 250, 927);
    placeField(QStringLiteral("txtDataSpe"), 36, 298, 110);
    placeField(QStringLiteral("txtDataRic"), 162, 298, 110);
    placeField(QStringLiteral("txtFormato"), 288, 298, 505);
    placeField(QStringLiteral("txtPagine"), 809, 298, 154);
    placeField(QStringLiteral("txtRiferimenti"), 36, 346, 927);
    placeField(QStringLiteral("txtNote"), 36, 394, 927);

    section(3, {20, 452, 471, 106});
    placeField(QStringLiteral("txtMittente"), 36, 458, 443);
    placeField(QStringLiteral("txtRecapitoMit"), 36, 506, 443);
    section(4, {504, 452, 471, 106});
    placeField(QStringLiteral("txtDestinatario"), 520, 458, 443);
    placeField(QStringLiteral("txtRecapitoDes"), 520, 506, 443);
    // Both addresses are captioned "Recapito:"; say whose each one is.
    txtRecapitoMit->setAccessibleDescription(QStringLiteral("Recapito del mittente"));
    txtRecapitoDes->setAccessibleDescription(QStringLiteral("Recapito del destinatario"));

    // The digital copy strip.
    layCopyStrip("shpSez05", {20, 566, 955, 80});
}

QString TfrmProtocollo::archivePath() const
{
    // Returns the untrimmed text, unlike registerFile, which trims it.
    return lblFile->text();
}

void TfrmProtocollo::clearCard()
{
    RecordScreen::clearCard();
    // Drops the last proposed number, so a save after a clear does not reuse a number proposed for
    // an earlier card.
    m_proposedNumber.clear();
    // The date is set after the base clear and before markUnmodified, so a fresh card starts dated
    // today but does not count as edited.
    txtDataReg->setText(formats::dateText(context().clock->today()));
    markUnmodified();
}

cardsave::Numbering TfrmProtocollo::saveNumbering() const
{
    cardsave::Numbering n;
    // Tells the save step which layout field holds the number.
    n.field = layout().indexOf(QStringLiteral("txtNumero"));
    n.proposed = m_proposedNumber;
    // A first number that does not parse counts as 1 here; cmdNuovoClick stops instead.
    n.first = numbering::firstNumberValue(lblInizio->text()).value_or(1);
    n.withYear = numbering::yearSuffixOn(lblSolare->text());
    // The year comes from today's date, not from the year of the open file.
    n.year = context().clock->today().year();
    return n;
}

void TfrmProtocollo::formShow()
{
    // The settings are read at every show; clearCard runs after them and keeps these two fields.
    const Settings settings(context().folder->path());
    txtUfficio->setText(settings.readSetting(Settings::kRegisterSection, Settings::kOfficeKey));
    txtOperatore->setText(settings.readSetting(Settings::kRegisterSection, Settings::kOperatorKey));
    clearCard();

    // The trimmed caption loses the "Fascivo - " prefix, e.g. " Fascivo - Protocollo Posta"
    // becomes "Protocollo Posta".
    QString title = field::trimmed(windowTitle());
    const QString prefix = QStringLiteral("Fascivo - ");
    if (title.startsWith(prefix)) title = title.mid(prefix.size());
    m_lblTitolo->setText(title);
}

void TfrmProtocollo::formClose()
{
    // The screen is left whatever happens to the settings file.
    try {
        const Settings settings(context().folder->path());
        settings.writeSetting(Settings::kRegisterSection, Settings::kOfficeKey,
                              field::trimmed(txtUfficio->text()));
        settings.writeSetting(Settings::kRegisterSection, Settings::kOperatorKey,
                              field::trimmed(txtOperatore->text()));
    } catch (const StorageError&) {
        context().messages->notice(this, kSettingsNotSaved, NoticeKind::Error);
    }
    // Runs after the settings attempt whether or not it failed.
    RecordScreen::formClose();
}

void TfrmProtocollo::cmdNuovoClick()
{
    // The settings are read again at each New, so changes made in the numbering dialog take effect
    // at the next New.
    const numbering::Values values = numbering::read(context().folder->path());
    lblInizio->setText(values.first);
    lblSolare->setText(values.yearSuffix);

    qint64 cards = 0;
    // Runs the count inside withArchive; a false result means the file could not be read, and
    // cards stays unchanged.
    const auto count = [this, &cards] {
        return withArchive([&cards](ArchiveFile& file) {
            cards = file.count();
            return QString();
        });
    };
    // A register that cannot be counted leaves the card as it is, unasked.
    if (!count()) return;
    // Read before mayReplaceCard, which may save the card and so change both this state and the
    // number of cards.
    const bool modified = cardModified();
    if (!mayReplaceCard()) return;
    // The card saved on Sì is one more to count.
    if (modified && !count()) return;

    clearCard();
    const QDate today = context().clock->today();
    const std::optional<int> first = numbering::firstNumberValue(lblInizio->text());
    // The card is already cleared here, so a first number that does not parse leaves an empty card
    // after the failure notice.
    if (!first) {
        showAccessFailure();
        return;
    }
    // Built from the first number, the cards counted, the year flag and today's year. It is kept,
    // so saveNumbering can give a new number if other cards were saved first.
    m_proposedNumber =
        numbering::protocolNumber(*first, cards, numbering::yearSuffixOn(lblSolare->text()), today.year());
    txtNumero->setText(m_proposedNumber);
    txtDataReg->setText(formats::dateText(today));
    // Marks the card unmodified after the prefilled number and date, so leaving it at once asks
    // nothing.
    markUnmodified();
    txtCategoria->setFocus(Qt::OtherFocusReason);
}

void TfrmProtocollo::openYear(const QString& year)
{
    // The year is used as part of a file name inside the program folder; the year selection lets
    // only digits through.
    lblFile->setText(context().programFile(layouts::registerFileName(year)));
    const QString caption = QStringLiteral(" Fascivo - Protocollo Posta anno ") + year;
    setWindowTitle(caption);
    setAccessibleName(caption);
    // Cutting the " Fascivo - " prefix leaves "Protocollo Posta anno " followed by the year.
    m_lblTitolo->setText(caption.mid(QStringLiteral(" Fascivo - ").size()));
}

QString TfrmProtocollo::registerFile() const
{
    return field::trimmed(lblFile->text());
}

void TfrmProtocollo::cmdRiepilogoClick()
{
    TfrmRiepProtocollo dialog(context(), this, registerFile());
    context().dialogs->run(dialog);
}

void TfrmProtocollo::cmdNumerazioneClick()
{
    // The "protocollo" tag is what makes the dialog load and store the numbering settings.
    openDialog<TfrmNumerazione>(context(), this, QStringLiteral("protocollo"));
}
