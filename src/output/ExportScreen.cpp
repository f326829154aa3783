/*
 * Builds one archive's export screen and runs its actions. The constructor lays out the header
 * band, the four picture buttons, the grid and the info bar, and wires up the clicks and keys;
 * buildGrid creates the grid model from the screen's format. formShow fills that model from the
 * archive file and records in m_unreadable whether the read was whole, and both export actions
 * check that flag before passing the model to the export functions. m_format refers to the format
 * that sheetFormat returns for the screen's kind, so the model, the grid columns and the export
 * all share one object.
 */
#include "ExportScreen.h"

#include "SpreadsheetExport.h"
#include "SpreadsheetGrid.h"
#include "shell/LongWork.h"
#include "shell/Messages.h"
#include "shell/ScreenConventions.h"
#include "shell/Services.h"
#include "shell/TfrmGuida.h"
#include "shell/Widgets.h"
#include "shell/WindowKeys.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

namespace {

const QColor kWindow(0xFFEEEDEDu);
const QColor kBand(0xFFFFFFFFu);
const QColor kBandBottom(0xFFEAF1F8u);
const QColor kBandBorder(0xFF9DB7CFu);
const QColor kSlateBlue(0xFF6A5ACDu);

constexpr int kContainerWidth = 842;
constexpr int kContainerHeight = 540;
// The grid's left edge and width also place the header band and the info bar, so all three line
// up; its top, 81, sits below the band, which spans 4 to 75.
constexpr QRect kGrid(10, 81, 821, 409);

} // namespace

ExportScreen::ExportScreen(AppContext& ctx, QWidget* owner, const Setup& setup)
    : Dialog(ctx, owner, setup.objectName, setup.caption, QSize(862, 560)), m_format(sheetFormat(setup.kind)),
      m_guideTopic(setup.guideTopic), m_source(setup.sourceFile)
{
    setAutoFillBackground(true);
    QPalette window = palette();
    window.setColor(QPalette::Window, kWindow);
    setPalette(window);

    panContainer = new QWidget(this);
    panContainer->setObjectName(QStringLiteral("panContainer"));
    // The container is centred in the 862 by 560 dialog: (862 − 842) / 2 = 10 and (560 − 540) / 2
    // = 10.
    panContainer->setGeometry((862 - kContainerWidth) / 2, (560 - kContainerHeight) / 2, kContainerWidth,
                              kContainerHeight);

    // The header band: artwork on the left, the hand pointing at the three
    // actions on the right.
    shpSfondo = new Shape(QStringLiteral("shpSfondo"), panContainer, kBand, kBandBottom, kBandBorder, 6);
    shpSfondo->setGeometry(kGrid.x(), 4, kGrid.width(), 71);
    imgLogo = new Picture(QStringLiteral("imgLogo"), QStringLiteral(":/logos/export.svg"), panContainer);
    imgLogo->setGeometry(kGrid.x() + 8, 12, 505, 55);
    icoHand = new Picture(QStringLiteral("icoHand"), QStringLiteral(":/icons/mano.svg"), panContainer);
    icoHand->setGeometry(530, 17, 44, 44);
    cmdEsporta =
        new PictureButton(QStringLiteral("cmdEsporta"), QStringLiteral(":/icons/excel.svg"),
                          QStringLiteral("Esporta le schede in un file di Microsoft Excel"), panContainer);
    cmdEsportaXlsx = new PictureButton(
        QStringLiteral("cmdEsportaXlsx"), QStringLiteral(":/icons/excel-xlsx.svg"),
        QStringLiteral("Esporta le schede in un file di Excel 2007 e successivi"), panContainer);
    cmdGuida = new PictureButton(QStringLiteral("cmdGuida"), QStringLiteral(":/icons/guida.svg"),
                                 QStringLiteral("Guida"), panContainer);
    cmdEsci = new PictureButton(QStringLiteral("cmdEsci"), QStringLiteral(":/icons/esci.svg"),
                                QStringLiteral("Esci dall'esportazione"), panContainer);
    // The buttons sit at x 584, 644, 704 and 764, each 50 wide with a gap of 10; the last ends at
    // 814, inside the band's right edge at 831.
    int x = 584;
    for (PictureButton* b : {cmdEsporta, cmdEsportaXlsx, cmdGuida, cmdEsci}) {
        b->setGeometry(x, 15, 50, 50);
        x += 60;
    }

    // buildGrid creates m_model, which formShow and both export actions rely on, so it runs here
    // in the constructor.
    buildGrid();

    shpInfo = new Shape(QStringLiteral("shpInfo"), panContainer, kSlateBlue, QColor(), QColor(), 4);
    shpInfo->setGeometry(kGrid.x(), 500, kGrid.width(), 30);
    panInfo = new QLabel(panContainer);
    panInfo->setObjectName(QStringLiteral("panInfo"));
    panInfo->setFont(makeFont(QStringLiteral("Tahoma"), 12));
    panInfo->setWordWrap(false);
    QPalette white = panInfo->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    panInfo->setPalette(white);
    panInfo->move(kGrid.x() + 10, 504);

    auto* conventions = new ScreenConventions(this, conventions::tableFor(setup.screenClass), panInfo);
    conventions->install();
    connect(cmdEsporta, &PictureButton::clicked, this, &ExportScreen::cmdEsportaClick);
    connect(cmdEsportaXlsx, &PictureButton::clicked, this, &ExportScreen::cmdEsportaXlsxClick);
    connect(cmdGuida, &PictureButton::clicked, this, &ExportScreen::cmdGuidaClick);
    connect(cmdEsci, &PictureButton::clicked, this, &ExportScreen::cmdEsciClick);
    // The pictures take no focus; the keyboard reaches them through keys.
    auto* keys = new WindowKeys(this);
    keys->add(QKeySequence(Qt::CTRL | Qt::Key_E), cmdEsporta);
    keys->add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), cmdEsportaXlsx);
    keys->add(QKeySequence(Qt::Key_F1), cmdGuida);
}

void ExportScreen::buildGrid()
{
    // The model is built on the screen's own format object, and writeSpreadsheet later compares
    // formats by address before it uses the model's stored texts.
    m_model = new ArchiveGridModel(m_format, this);
    grdRecords = new QTableView(panContainer);
    grdRecords->setObjectName(QStringLiteral("grdRecords"));
    grdRecords->setAccessibleName(QStringLiteral("Schede dell'archivio da esportare"));
    grdRecords->setGeometry(kGrid);
    grdRecords->setModel(m_model);
    applyGridLook(grdRecords);
    grdRecords->setSelectionMode(QAbstractItemView::SingleSelection);
    grdRecords->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdRecords->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed);
    grdRecords->setWordWrap(false);
    grdRecords->setTextElideMode(Qt::ElideRight);
    grdRecords->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    // The corner button stays hidden with the row headers; named all the same.
    grdRecords->setCornerButtonEnabled(false);
    if (auto* corner = grdRecords->findChild<QAbstractButton*>())
        corner->setAccessibleName(QStringLiteral("Angolo della griglia"));

    // Every row is 21 high, whatever the archive's size: no row is measured.
    QHeaderView* rows = grdRecords->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(sheet::kRowHeight);
    rows->setDefaultSectionSize(sheet::kRowHeight);

    QHeaderView* columns = grdRecords->horizontalHeader();
    columns->setFixedHeight(sheet::kRowHeight + 3);
    columns->setSectionResizeMode(QHeaderView::Interactive);
    // Section 0 holds the card's position, and format column c shows in section c + 1, so the
    // first format column sets the width of section 1.
    columns->resizeSection(0, sheet::kNumberWidth);
    for (int c = 0; c < m_format.columns.size(); ++c)
        columns->resizeSection(c + 1, m_format.columns[c].gridWidth);
}

void ExportScreen::formShow()
{
    // A file that cannot be read leaves the rows read so far, and says so:
    // an empty or partial grid must not pass for the archive. A reading
    // stopped by the user closes the screen, its grid never filled.
    bool loaded = true;
    // The lambda runs inside runLongWork and sets `loaded` from the model's own result; a false
    // return from runLongWork itself means the reading was stopped.
    if (!runLongWork(this, [&](Job& job) { loaded = m_model->load(sourcePath(), &job); })) {
        // The call is queued, so reject runs after this show handling has returned rather than
        // from inside it.
        QMetaObject::invokeMethod(this, &ExportScreen::reject, Qt::QueuedConnection);
        return;
    }
    m_unreadable = !loaded;
    // Column 1 is the first data column; an empty archive leaves no current cell.
    if (m_model->rowCount() > 0) grdRecords->setCurrentIndex(m_model->index(0, 1));
    grdRecords->setFocus(Qt::OtherFocusReason);
    // The message comes after the grid has its focus, with the partial rows already on screen.
    if (m_unreadable) context().messages->plain(this, messages::kAccessFailure);
}

void ExportScreen::cmdEsportaClick()
{
    // This is the same guard as in the xlsx action, so a partial grid is never written in either
    // form.
    if (m_unreadable) {
        context().messages->plain(this, messages::kAccessFailure);
        return;
    }
    // exportGrid looks the format up again from its kind, and sheetFormat returns the same object
    // that m_format refers to.
    exportGrid(context(), this, m_format.kind, m_format.worksheetName, *m_model);
}

void ExportScreen::cmdEsportaXlsxClick()
{
    if (m_unreadable) {
        context().messages->plain(this, messages::kAccessFailure);
        return;
    }
    exportWorkbook(context(), this, m_format.kind, m_format.worksheetName, *m_model);
}

void ExportScreen::cmdGuidaClick()
{
    TfrmGuida::showTopic(context(), this, m_guideTopic);
}

void ExportScreen::cmdEsciClick()
{
    close();
}
