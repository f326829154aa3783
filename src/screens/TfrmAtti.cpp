/*
 * Builds the card screen of the deeds archive and keeps its two tax-code fields in the form they
 * are stored in. deedsSetup configures the shared RecordScreen much as the other archives do. The
 * constructor stores the layout's edits in members, adds the Da registrare picture on Ctrl+R and
 * one check picture for each signatory's code, and lays everything out through buildCard. An event
 * filter on the two code fields trims and upper-cases them after every key release. The check
 * pictures send the trimmed code to TfrmPartitaIva when it is all digits and to TfrmCodFisc
 * otherwise.
 */
#include "TfrmAtti.h"

#include "output/TfrmExpAtti.h"
#include "output/TfrmStampaAtto.h"
#include "retrieval/TfrmDaRegistrare.h"
#include "retrieval/TfrmTrovaAtti.h"
#include "shell/GuideTopics.h"
#include "shell/Widgets.h"
#include "storage/FieldCodec.h"
#include "tools/TfrmCodFisc.h"
#include "tools/TfrmPartitaIva.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>

#include <algorithm>

namespace {

RecordScreenSetup deedsSetup()
{
    RecordScreenSetup s;
    s.screenClass = QStringLiteral("TfrmAtti");
    s.layout = &layouts::deeds();
    s.mandatory = mandatoryOf(archives::deeds());
    s.firstField = QStringLiteral("txtAtto");
    s.clearControl = QStringLiteral("btnCancella");
    s.callerTag = QStringLiteral("atti");
    s.guideTopic = guide::kDeeds;
    s.openSearch = searchOpener<TfrmTrovaAtti>();
    s.openPrint = printOpener<TfrmStampaAtto>();
    s.openExport = exportOpener<TfrmExpAtti>();
    s.duplicable = true;
    s.editPointSize = 12;
    return s;
}

// True only for a nonempty string of ASCII digits: "" gives false, "0123" gives true, and "12 3"
// gives false because the blank is not a digit.
bool digitsOnly(const QString& text)
{
    return !text.isEmpty() &&
           std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The code as it is kept: without blanks at its ends, letters a to z upper-cased.
void caseTaxCode(QLineEdit* code)
{
    const QString text = code->text();
    const QString cased = field::asciiUpper(field::trimmed(text));
    // When the text already has the stored form, returning here leaves the caret alone; setText
    // below would put it at the end.
    if (cased == text) return;
    // The caret stays where it was within the code.
    qsizetype lead = 0;
    // Counts the leading characters with code 32 or below, so that the caret can move left past
    // them.
    while (lead < text.size() && text[lead].unicode() <= 32)
        ++lead;
    // Example: text "  ab1" with the caret at 5 gives lead 2 and cased "AB1", so the caret goes to
    // 3. A caret at 1, inside the blanks, gives -1, which is clamped to 0.
    const int caret = static_cast<int>(std::clamp<qsizetype>(code->cursorPosition() - lead, 0, cased.size()));
    code->setText(cased);
    code->setCursorPosition(caret);
}

} // namespace

TfrmAtti::TfrmAtti(AppContext& ctx)
    : ArchiveCardScreen(ctx, QStringLiteral("frmAtti"), QStringLiteral(" Fascivo - Atti e Scritture"),
                        layouts::kDeedsFile, deedsSetup())
{
    for (auto [member, name] : {
             std::pair{&txtAtto, "txtAtto"},
             std::pair{&txtTipologia, "txtTipologia"},
             std::pair{&txtLuogo, "txtLuogo"},
             std::pair{&txtDataSti, "txtDataSti"},
             std::pair{&txtUfficio, "txtUfficio"},
             std::pair{&txtDataReg, "txtDataReg"},
             std::pair{&txtCodice, "txtCodice"},
             std::pair{&txtDurata, "txtDurata"},
             std::pair{&txtDataSca, "txtDataSca"},
             std::pair{&txtOggetto, "txtOggetto"},
             std::pair{&txtPrimo, "txtPrimo"},
             std::pair{&txtDataNasc01, "txtDataNasc01"},
             std::pair{&txtLuogoNasc01, "txtLuogoNasc01"},
             std::pair{&txtCodFisc01, "txtCodFisc01"},
             std::pair{&txtSecondo, "txtSecondo"},
             std::pair{&txtDataNasc02, "txtDataNasc02"},
             std::pair{&txtLuogoNasc02, "txtLuogoNasc02"},
             std::pair{&txtCodFisc02, "txtCodFisc02"},
             std::pair{&txtSoggetti, "txtSoggetti"},
             std::pair{&txtImporto, "txtImporto"},
             std::pair{&txtCauzione, "txtCauzione"},
             std::pair{&txtModalita, "txtModalita"},
             std::pair{&txtPagine, "txtPagine"},
             std::pair{&txtAllegati, "txtAllegati"},
             std::pair{&txtNote, "txtNote"},
         })
        *member = edit(QString::fromLatin1(name));
    btnCancella = clearCopyControl;

    cmdDaRegistrare = toolButton("cmdDaRegistrare", ":/icons/daregistrare.svg",
                                 QStringLiteral("Da registrare: elenco degli atti non ancora registrati"));
    addKey(QKeySequence(Qt::CTRL | Qt::Key_R), cmdDaRegistrare);
    // Both pictures are parented to the container; the plan rows name them by these object names,
    // so buildCard places them like the edits.
    btnCodFisc01 =
        new PictureButton(QStringLiteral("btnCodFisc01"), QStringLiteral(":/icons/codfisc.svg"),
                          QStringLiteral("Controlla il codice fiscale del primo firmatario"), container());
    btnCodFisc02 =
        new PictureButton(QStringLiteral("btnCodFisc02"), QStringLiteral(":/icons/codfisc.svg"),
                          QStringLiteral("Controlla il codice fiscale del secondo firmatario"), container());

    // Dates of birth are typed by hand, centred like the calendar dates.
    txtDataNasc01->setAlignment(Qt::AlignCenter);
    txtDataNasc02->setAlignment(Qt::AlignCenter);
    // The two signatories' fields share their captions; say whose each one is.
    const struct {
        QLineEdit* edit;
        const char* description;
    } whose[] = {{txtDataNasc01, "Data di nascita del primo firmatario"},
                 {txtLuogoNasc01, "Luogo di nascita del primo firmatario"},
                 {txtCodFisc01, "Codice fiscale del primo firmatario"},
                 {txtDataNasc02, "Data di nascita del secondo firmatario"},
                 {txtLuogoNasc02, "Luogo di nascita del secondo firmatario"},
                 {txtCodFisc02, "Codice fiscale del secondo firmatario"}};
    for (const auto& w : whose)
        w.edit->setAccessibleDescription(QString::fromUtf8(w.description));

    CardPlan plan;
    plan.title = QStringLiteral("Atti e Scritture");
    plan.pending = cmdDaRegistrare;
    plan.flagBox = QStringLiteral("chkDaRegistrare");
    plan.flagText = QStringLiteral("Da registrare");
    plan.flagPicture = QStringLiteral("icoDaRegistrare");
    plan.flagArtwork = QStringLiteral(":/icons/daregistrare.svg");
    const auto c = [](const char* name, int width = 0) {
        return FieldCell{QString::fromLatin1(name), width};
    };
    // Each signatory row lists the check picture for that signatory's code after the code field,
    // 24 wide. Cells given no width get 0 from the lambda.
    plan.rows = {
        {c("txtAtto"), c("txtTipologia", 300)},
        {c("txtLuogo"), c("txtDataSti", 130), c("txtUfficio"), c("txtDataReg", 130)},
        {c("txtCodice"), c("txtDurata"), c("txtDataSca", 130)},
        {c("txtOggetto")},
        {c("txtPrimo"), c("txtDataNasc01", 130), c("txtLuogoNasc01"), c("txtCodFisc01", 220),
         c("btnCodFisc01", 24)},
        {c("txtSecondo"), c("txtDataNasc02", 130), c("txtLuogoNasc02"), c("txtCodFisc02", 220),
         c("btnCodFisc02", 24)},
        {c("txtSoggetti")},
        {c("txtImporto", 200), c("txtCauzione", 200), c("txtModalita")},
        {c("txtPagine", 150), c("txtAllegati")},
    };
    // buildCard hands back the check box it built for plan.flagBox.
    chkDaRegistrare = buildCard(plan);

    connect(cmdDaRegistrare, &PictureButton::clicked, this, &TfrmAtti::cmdDaRegistrareClick);
    connect(btnCodFisc01, &PictureButton::clicked, this, &TfrmAtti::btnCodFisc01Click);
    connect(btnCodFisc02, &PictureButton::clicked, this, &TfrmAtti::btnCodFisc02Click);
    // Without these filters, eventFilter never sees the code fields' key releases and the codes
    // stay exactly as typed.
    txtCodFisc01->installEventFilter(this);
    txtCodFisc02->installEventFilter(this);
}

bool TfrmAtti::eventFilter(QObject* watched, QEvent* event)
{
    // Any key release in either code field re-cases its text, arrows and Shift included. Every
    // event, handled here or not, then goes on to the base class, and its answer decides whether
    // the event stops there.
    if (event->type() == QEvent::KeyRelease) {
        if (watched == txtCodFisc01)
            txtCodFisc01KeyUp();
        else if (watched == txtCodFisc02)
            txtCodFisc02KeyUp();
    }
    return ArchiveCardScreen::eventFilter(watched, event);
}

// Runs on key release, after the pressed key has already changed the text.
void TfrmAtti::txtCodFisc01KeyUp()
{
    caseTaxCode(txtCodFisc01);
}

void TfrmAtti::txtCodFisc02KeyUp()
{
    caseTaxCode(txtCodFisc02);
}

void TfrmAtti::cmdDaRegistrareClick()
{
    // With a null tag the list gets no setTag call, unlike the search, which is opened with
    // "atti".
    openCardList<TfrmDaRegistrare>(*this, QString());
}

void TfrmAtti::btnCodFisc01Click()
{
    checkTaxCode(txtCodFisc01);
}

void TfrmAtti::btnCodFisc02Click()
{
    checkTaxCode(txtCodFisc02);
}

// Opens the checker that suits the trimmed code, already filled in with it. An all-digit code such
// as "01234567890" goes to TfrmPartitaIva; anything else, including empty text, goes to
// TfrmCodFisc.
void TfrmAtti::checkTaxCode(QLineEdit* codeField)
{
    const QString code = field::trimmed(codeField->text());
    if (digitsOnly(code))
        openDialog<TfrmPartitaIva>(context(), this, {},
                                   [&code](TfrmPartitaIva& d) { d.txtPartitaIva->setText(code); });
    else
        openDialog<TfrmCodFisc>(context(), this, {},
                                [&code](TfrmCodFisc& d) { d.txtCodFisc->setText(code); });
    // The checkers close themselves; the keys work again at once, from the
    // field whose code was checked.
    reactivateOwner(this);
    codeField->setFocus(Qt::OtherFocusReason);
}
