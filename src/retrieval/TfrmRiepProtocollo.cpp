/*
 * Builds the register-summary dialog: a start and an end date field, picture buttons to list,
 * export, open the guide and leave, and a table showing a SummaryGridModel for the register file
 * passed in. Listing trims both fields and rejects an empty one. It then parses both against
 * today's year, refuses a reversed period, and only then runs SummaryGridModel::listPeriod as long
 * work. A listing that met an unreadable file sets the model's readFailed flag. That flag raises a
 * warning right after listing, and both exports refuse to run while it stays set. On show, the
 * start field is emptied and the end field is set to today.
 */
#include "TfrmRiepProtocollo.h"

#include "SummaryDate.h"
#include "SummaryGrid.h"
#include "output/SpreadsheetExport.h"
#include "shell/GuideTopics.h"
#include "shell/LongWork.h"
#include "shell/Messages.h"
#include "shell/ScreenConventions.h"
#include "shell/TfrmGuida.h"
#include "shell/Widgets.h"
#include "shell/WindowKeys.h"
#include "storage/FieldCodec.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include <utility>

namespace {

// Line feed, carriage return, line feed, carriage return, in this order.
const QString kBreak = QStringLiteral("\n\r\n\r");

// Both date fields share this look; a length of 10 holds a full dd/mm/yyyy text.
QLineEdit* dateField(const char* name, QWidget* parent, QRect geometry)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setFont(makeFont(QStringLiteral("Verdana"), 12, true));
    e->setAlignment(Qt::AlignCenter);
    e->setMaxLength(10);
    e->setGeometry(geometry);
    return e;
}

} // namespace

TfrmRiepProtocollo::TfrmRiepProtocollo(AppContext& ctx, QWidget* owner, QString registerFile)
    : Dialog(ctx, owner, QStringLiteral("frmRiepProtocollo"),
             QStringLiteral(" Riepilogo protocollo per intervallo di tempo"), QSize(953, 620)),
      m_registerFile(std::move(registerFile))
{
    formats::apply();
    auto* background = new Shape(QStringLiteral("shpFondo"), this, QColor(0xFFEEEDEDu));
    background->setGeometry(0, 0, 953, 620);

    panContainer = new QWidget(this);
    panContainer->setObjectName(QStringLiteral("panContainer"));
    // Centres the 924x588 container in the 953x620 dialog: (953-924)/2 = 14 across, (620-588)/2 =
    // 16 down.
    panContainer->setGeometry((953 - 924) / 2, (620 - 588) / 2, 924, 588);
    QWidget* pan = panContainer;

    shpSfondo =
        new Shape(QStringLiteral("shpSfondo"), pan, QColor(0xFFFFFFFFu), QColor(), QColor(0xFFC9CFDAu), 4);
    shpSfondo->setGeometry(8, 6, 908, 65);
    auto* icoBuste = new Picture(QStringLiteral("icoBuste"), QStringLiteral(":/icons/buste.svg"), pan);
    icoBuste->setGeometry(18, 14, 50, 50);

    sfoSez01 = new Shape(QStringLiteral("sfoSez01"), pan, QColor(0xFFA1BAEAu), QColor(), QColor(), 4);
    sfoSez01->setGeometry(80, 14, 544, 48);
    // The period row, left to right inside the blue box, each piece as wide as its text.
    lblCampo001 = new QLabel(QStringLiteral("Protocollati dalla data:"), pan);
    lblCampo001->setObjectName(QStringLiteral("lblCampo001"));
    Label1 = new QLabel(QStringLiteral("alla data:"), pan);
    Label1->setObjectName(QStringLiteral("Label1"));
    for (QLabel* l : {lblCampo001, Label1}) {
        l->setFont(makeFont(QStringLiteral("Verdana"), 9, true));
        l->adjustSize();
    }
    // x advances left to right through label, field, label, field. adjustSize above has to run
    // first so that the widths read here are final. Each label is centred on y 38, the middle of a
    // date field that spans 25 to 51 (25 + 26/2).
    int x = 88;
    lblCampo001->move(x, 38 - lblCampo001->height() / 2);
    x += lblCampo001->width() + 6;
    txtDataInizio = dateField("txtDataInizio", pan, {x, 25, 120, 26});
    x += 120 + 8;
    Label1->move(x, 38 - Label1->height() / 2);
    x += Label1->width() + 6;
    txtDataFine = dateField("txtDataFine", pan, {x, 25, 120, 26});
    lblCampo001->setBuddy(txtDataInizio);
    Label1->setBuddy(txtDataFine);
    txtDataInizio->setAccessibleName(QStringLiteral("Protocollati dalla data"));
    txtDataFine->setAccessibleName(QStringLiteral("Protocollati fino alla data"));
    cmdTrova = new PictureButton(QStringLiteral("cmdTrova"), QStringLiteral(":/icons/elenca.svg"),
                                 QStringLiteral("Elenca le schede protocollate nel periodo"), pan);
    // Puts the list button at the right end of the blue box: 80 + 544 - 64 = 560, so its 60 px end
    // at 620, 4 px inside the box's edge at 624.
    cmdTrova->setGeometry(80 + 544 - 64, 23, 60, 30);

    auto* icoHand = new Picture(QStringLiteral("icoHand"), QStringLiteral(":/icons/mano.svg"), pan);
    icoHand->setGeometry(630, 16, 44, 44);
    cmdEsporta = new PictureButton(QStringLiteral("cmdEsporta"), QStringLiteral(":/icons/excel.svg"),
                                   QStringLiteral("Esporta il riepilogo in Microsoft Excel"), pan);
    cmdEsporta->setGeometry(678, 14, 48, 48);
    cmdEsportaXlsx =
        new PictureButton(QStringLiteral("cmdEsportaXlsx"), QStringLiteral(":/icons/excel-xlsx.svg"),
                          QStringLiteral("Esporta il riepilogo in Excel 2007 e successivi"), pan);
    cmdEsportaXlsx->setGeometry(734, 14, 48, 48);
    cmdGuida = new PictureButton(QStringLiteral("cmdGuida"), QStringLiteral(":/icons/guida.svg"),
                                 QStringLiteral("Guida del riepilogo"), pan);
    cmdGuida->setGeometry(790, 14, 48, 48);
    cmdEsci = new PictureButton(QStringLiteral("cmdEsci"), QStringLiteral(":/icons/esci.svg"),
                                QStringLiteral("Esci dal riepilogo"), pan);
    cmdEsci->setGeometry(856, 14, 48, 48);

    // The model has the dialog as its parent, so it lives as long as the dialog; the view only
    // shows it.
    m_grid = new SummaryGridModel(this);
    grdRecords = new QTableView(pan);
    grdRecords->setObjectName(QStringLiteral("grdRecords"));
    grdRecords->setAccessibleName(QStringLiteral("Schede protocollate nel periodo"));
    grdRecords->setGeometry(8, 79, 908, 457);
    grdRecords->setModel(m_grid);
    applyGridLook(grdRecords);
    grdRecords->verticalHeader()->hide();
    // Column 0 numbers the rows; the corner above the row headers does nothing.
    grdRecords->setCornerButtonEnabled(false);
    // Gives each QAbstractButton under the view an accessible name, so the disabled corner is not
    // announced without one.
    for (QAbstractButton* corner : grdRecords->findChildren<QAbstractButton*>())
        corner->setAccessibleName(QStringLiteral("Angolo della tabella"));
    grdRecords->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdRecords->verticalHeader()->setDefaultSectionSize(SummaryGridModel::kRowHeight);
    // Row height is fixed at kRowHeight (21); the header is 3 px taller, 24.
    grdRecords->horizontalHeader()->setFixedHeight(SummaryGridModel::kRowHeight + 3);
    // Widths come from the model's column table, one for each of its kColumns (19) columns.
    for (int c = 0; c < SummaryGridModel::kColumns; ++c)
        grdRecords->setColumnWidth(c, SummaryGridModel::column(c).width);
    // A cell opens for editing on double-click, the platform edit key or any typed key; the
    // header's comment says such edits change only the grid, not the register.
    grdRecords->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed);

    shpInfo = new Shape(QStringLiteral("shpInfo"), pan, QColor(0xFF6A5ACDu), QColor(), QColor(), 4);
    shpInfo->setGeometry(8, 552, 908, 28);
    panInfo = new QLabel(pan);
    panInfo->setObjectName(QStringLiteral("panInfo"));
    panInfo->setFont(makeFont(QStringLiteral("Tahoma"), 12));
    panInfo->setWordWrap(false);
    QPalette white = panInfo->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    panInfo->setPalette(white);
    panInfo->move(18, 556);

    // Tab runs from the start date to the end date to the grid; the picture buttons are not in the
    // chain.
    setTabOrder(txtDataInizio, txtDataFine);
    setTabOrder(txtDataFine, grdRecords);

    auto* conventions =
        new ScreenConventions(this, conventions::tableFor(QStringLiteral("TfrmRiepProtocollo")), panInfo);
    conventions->install();

    connect(cmdTrova, &PictureButton::clicked, this, &TfrmRiepProtocollo::cmdTrovaClick);
    connect(cmdEsporta, &PictureButton::clicked, this, &TfrmRiepProtocollo::cmdEsportaClick);
    connect(cmdEsportaXlsx, &PictureButton::clicked, this, &TfrmRiepProtocollo::cmdEsportaXlsxClick);
    connect(cmdGuida, &PictureButton::clicked, this, &TfrmRiepProtocollo::cmdGuidaClick);
    connect(cmdEsci, &PictureButton::clicked, this, &TfrmRiepProtocollo::cmdEsciClick);
    // The pictures take no focus: the keys of the export screens reach them.
    auto* keys = new WindowKeys(this);
    // Ctrl+E exports .xls, Ctrl+Shift+E exports .xlsx and F1 opens the guide, reaching buttons
    // that take no focus.
    keys->add(QKeySequence(Qt::CTRL | Qt::Key_E), cmdEsporta);
    keys->add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), cmdEsportaXlsx);
    keys->add(QKeySequence(Qt::Key_F1), cmdGuida);
    // Enter in either date lists the period: the picture buttons take no focus.
    for (QLineEdit* e : {txtDataInizio, txtDataFine})
        connect(e, &QLineEdit::returnPressed, this, &TfrmRiepProtocollo::cmdTrovaClick);
}

// The start text is quoted as typed, trimmed; kBreak puts the advice on its own paragraph.
QString TfrmRiepProtocollo::startMissingDay(const QString& start)
{
    return QStringLiteral("Attenzione: la data ") + start +
           QStringLiteral(" di inizio intervallo non esiste.") + kBreak +
           QStringLiteral("Per poter visualizzare il riepilogo è necessario indicare una data valida.");
}

QString TfrmRiepProtocollo::endMissingDay(const QString& end)
{
    return QStringLiteral("Attenzione: la data ") + end + QStringLiteral(" di fine intervallo non esiste.") +
           kBreak +
           QStringLiteral("Per poter visualizzare il riepilogo è necessario indicare una data valida.");
}

// The end date is quoted before the start date, in the order the sentence names them.
QString TfrmRiepProtocollo::reversedPeriod(const QString& start, const QString& end)
{
    return QStringLiteral("Attenzione: la data di fine intervallo (") + end +
           QStringLiteral(") non può essere anteriore a quella di inizio intervallo (") + start +
           QStringLiteral(").") + kBreak +
           QStringLiteral(
               "Per poter visualizzare il riepilogo è necessario indicare un intervallo di tempo valido.");
}

// Each showing starts from an empty start date and today's date as the end, with focus on the
// start so it is typed first.
void TfrmRiepProtocollo::formShow()
{
    txtDataInizio->clear();
    txtDataFine->setText(formats::dateText(context().clock->today()));
    txtDataInizio->setFocus(Qt::OtherFocusReason);
}

void TfrmRiepProtocollo::cmdTrovaClick()
{
    MessageService& messages = *context().messages;
    // The trimmed texts are used for the empty checks and the messages; parseSummaryDate below
    // gets the fields' raw text.
    const QString start = field::trimmed(txtDataInizio->text());
    const QString end = field::trimmed(txtDataFine->text());
    if (start.isEmpty()) {
        messages.notice(this, kNoStart, NoticeKind::Warning);
        txtDataInizio->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (end.isEmpty()) {
        messages.notice(this, kNoEnd, NoticeKind::Warning);
        txtDataFine->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Today's year is handed to both parses and to listPeriod as its currentYear.
    const int year = context().clock->today().year();
    const std::optional<QDate> first = parseSummaryDate(txtDataInizio->text(), year);
    if (!first) {
        messages.plain(this, startMissingDay(start));
        txtDataInizio->setFocus(Qt::OtherFocusReason);
        return;
    }
    const std::optional<QDate> last = parseSummaryDate(txtDataFine->text(), year);
    if (!last) {
        messages.plain(this, endMissingDay(end));
        txtDataFine->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Equal dates pass, listing a single day; a reversed period leaves focus where it is.
    if (*first > *last) {
        messages.plain(this, reversedPeriod(start, end));
        return;
    }
    // Stopped by the user, the grid stays as it was.
    if (!runLongWork(
            this, [&](Job& job) { m_grid->listPeriod(m_registerFile, *first, *last, year, nullptr, &job); }))
        return;
    // A register that cannot be read must not pass for a period without mail.
    if (m_grid->readFailed()) messages.plain(this, messages::kAccessFailure);
}

// Refuses while the last listing met an unreadable file, so a partial period is not exported as if
// it were whole.
void TfrmRiepProtocollo::cmdEsportaClick()
{
    if (m_grid->readFailed()) {
        context().messages->plain(this, messages::kAccessFailure);
        return;
    }
    exportGrid(context(), this, SheetKind::Register, QStringLiteral("Protocollo Documenti"), *m_grid);
}

// Same refusal as the .xls export, then the same grid written as an .xlsx workbook.
void TfrmRiepProtocollo::cmdEsportaXlsxClick()
{
    if (m_grid->readFailed()) {
        context().messages->plain(this, messages::kAccessFailure);
        return;
    }
    exportWorkbook(context(), this, SheetKind::Register, QStringLiteral("Protocollo Documenti"), *m_grid);
}

// Opens the guide at the summary topic.
void TfrmRiepProtocollo::cmdGuidaClick()
{
    TfrmGuida::showTopic(context(), this, guide::kSummary);
}

void TfrmRiepProtocollo::cmdEsciClick()
{
    // Closes the dialog as rejected; the grid's rows are not exported or kept anywhere.
    reject();
}
