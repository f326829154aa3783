/*
 * Builds the card screen of the other-documents archive. documentsSetup gives the shared
 * RecordScreen its convention table, layout, mandatory fields, caller tag and the search, print
 * and export dialogs. The constructor then picks up the edits the base already built from the
 * layout, adds the Da completare toolbar picture with its Ctrl+R key, and hands a row plan to
 * buildCard, which returns the flag's check box. The picture opens the list of documents still to
 * be completed, and the card picked there shows on this screen.
 */
#include "TfrmAltri.h"

#include "output/TfrmExpAltri.h"
#include "output/TfrmStampaAltri.h"
#include "retrieval/TfrmDaCompletare.h"
#include "retrieval/TfrmTrovaAltri.h"
#include "shell/GuideTopics.h"
#include "shell/Widgets.h"

#include <QCheckBox>
#include <QKeySequence>
#include <QLineEdit>

namespace {

RecordScreenSetup documentsSetup()
{
    // keptOnClear stays empty, so clearCard empties every edit of this card.
    RecordScreenSetup s;
    s.screenClass = QStringLiteral("TfrmAltri");
    s.layout = &layouts::documents();
    s.mandatory = mandatoryOf(archives::documents());
    s.firstField = QStringLiteral("txtDocumento");
    s.clearControl = QStringLiteral("btnCancella");
    s.callerTag = QStringLiteral("altri");
    s.guideTopic = guide::kDocuments;
    s.openSearch = searchOpener<TfrmTrovaAltri>();
    s.openPrint = printOpener<TfrmStampaAltri>();
    s.openExport = exportOpener<TfrmExpAltri>();
    s.duplicable = true;
    // The card's edits use 12 points instead of the default 10; the digital-copy field stays at
    // 10.
    s.editPointSize = 12;
    return s;
}

} // namespace

TfrmAltri::TfrmAltri(AppContext& ctx)
    : ArchiveCardScreen(ctx, QStringLiteral("frmAltri"), QStringLiteral(" Fascivo - Altri Documenti"),
                        layouts::kDocumentsFile, documentsSetup())
{
    // Each name is a layout field whose edit the base screen has already built; the loop only
    // copies that pointer into the member of the same name.
    for (auto [member, name] : {
             std::pair{&txtDocumento, "txtDocumento"},
             std::pair{&txtProtocollo, "txtProtocollo"},
             std::pair{&txtProduttore, "txtProduttore"},
             std::pair{&txtIndirizzoPro, "txtIndirizzoPro"},
             std::pair{&txtDataPro, "txtDataPro"},
             std::pair{&txtDestinatario, "txtDestinatario"},
             std::pair{&txtIndirizzoDes, "txtIndirizzoDes"},
             std::pair{&txtDataDes, "txtDataDes"},
             std::pair{&txtOggetto, "txtOggetto"},
             std::pair{&txtTipo, "txtTipo"},
             std::pair{&txtClassificazione, "txtClassificazione"},
             std::pair{&txtFascicolo, "txtFascicolo"},
             std::pair{&txtFormato, "txtFormato"},
             std::pair{&txtPagine, "txtPagine"},
             std::pair{&txtAllegati, "txtAllegati"},
             std::pair{&txtRiferimenti, "txtRiferimenti"},
             std::pair{&txtLivello, "txtLivello"},
             std::pair{&txtSoftware, "txtSoftware"},
             std::pair{&txtLuogo, "txtLuogo"},
             std::pair{&txtSoggetti, "txtSoggetti"},
             std::pair{&txtNote, "txtNote"},
         })
        *member = edit(QString::fromLatin1(name));
    // The setup names the clear picture btnCancella; this member points to the same picture that
    // the base built as clearCopyControl.
    btnCancella = clearCopyControl;

    cmdDaCompletare = toolButton("cmdDaCompletare", ":/icons/dacompletare.svg",
                                 QStringLiteral("Da completare: elenco dei documenti non ancora completati"));
    addKey(QKeySequence(Qt::CTRL | Qt::Key_R), cmdDaCompletare);

    CardPlan plan;
    plan.title = QStringLiteral("Altri Documenti");
    plan.pending = cmdDaCompletare;
    plan.flagBox = QStringLiteral("chkDaCompletare");
    plan.flagText = QStringLiteral("Da completare");
    plan.flagPicture = QStringLiteral("icoDaCompletare");
    plan.flagArtwork = QStringLiteral(":/icons/dacompletare.svg");
    // Cells name their control; a width of 0, the lambda's default, leaves that cell's width to
    // buildCard.
    const auto c = [](const char* name, int width = 0) {
        return FieldCell{QString::fromLatin1(name), width};
    };
    plan.rows = {
        {c("txtDocumento"), c("txtProtocollo", 260)},
        {c("txtProduttore", 300), c("txtIndirizzoPro"), c("txtDataPro", 130)},
        {c("txtDestinatario", 300), c("txtIndirizzoDes"), c("txtDataDes", 130)},
        {c("txtOggetto")},
        {c("txtTipo"), c("txtClassificazione"), c("txtFascicolo")},
        {c("txtFormato"), c("txtPagine", 150), c("txtAllegati")},
        {c("txtRiferimenti")},
        {c("txtLivello"), c("txtSoftware"), c("txtLuogo")},
        {c("txtSoggetti")},
    };
    // buildCard hands back the check box it built for plan.flagBox.
    chkDaCompletare = buildCard(plan);

    connect(cmdDaCompletare, &PictureButton::clicked, this, &TfrmAltri::cmdDaCompletareClick);
}

void TfrmAltri::cmdDaCompletareClick()
{
    // With a null tag, openCardList does not call setTag, whereas the search gets the caller tag
    // "altri".
    openCardList<TfrmDaCompletare>(*this, QString());
}
