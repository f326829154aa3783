/*
 * Lays out the card screen shared by the deeds and documents archives. buildCard draws the panel,
 * the toolbar and the white body, and makes the flag box and its picture. It then places each row
 * of FieldCells through layRow, which shares the body's width between fixed and zero-width cells.
 * Last come the notes, the copy strip and a tab order collected row by row. archivePath resolves
 * the fixed file name in the program folder each time it is called.
 */
#include "ArchiveCardScreen.h"

#include "shell/Widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QColor kPanel(0xFFC8D6E3u);
const QColor kBoxBorder(0xFF9DB7CFu);
const QColor kTitle(0xFF1F4E79u);

// The body's inner edges and the rows' rhythm.
constexpr int kLeft = 20;
// Rows spread over kRight - kLeft = 955 pixels.
constexpr int kRight = 975;
constexpr int kGap = 10;
constexpr int kFirstRow = 114;
constexpr int kRowPitch = 47;

} // namespace

ArchiveCardScreen::ArchiveCardScreen(AppContext& ctx, const QString& objectName, const QString& caption,
                                     QString fileName, RecordScreenSetup setup)
    : RecordScreen(ctx, objectName, caption, std::move(setup)), m_fileName(std::move(fileName))
{
}

QString ArchiveCardScreen::archivePath() const
{
    return context().programFile(m_fileName);
}

void ArchiveCardScreen::layRow(int y, const QList<FieldCell>& cells)
{
    int fixed = 0;
    int shared = 0;
    for (const FieldCell& c : cells) {
        fixed += c.width;
        if (c.width == 0) ++shared;
    }
    // Example: cells of widths 200, 0 and 0 leave 955 - 200 - 2*10 = 735 pixels for the two shared
    // cells.
    const int free = kRight - kLeft - fixed - kGap * (static_cast<int>(cells.size()) - 1);
    // The edit sits under its caption; middle is the edit's vertical centre, on which other
    // controls are centred.
    const int editTop = y + kCaptionHeight + 2;
    const int middle = editTop + kCardEditHeight / 2;
    int x = kLeft;
    int sharedLeft = shared;
    int freeLeft = free;
    for (const FieldCell& c : cells) {
        int width = c.width;
        if (width == 0) {
            // The last shared cell takes the pixels that division leaves over.
            width = freeLeft / sharedLeft;
            // Example: 735 pixels over two shared cells gives 367, then the remaining 368.
            freeLeft -= width;
            --sharedLeft;
        }
        // A name that matches neither an edit nor a child still takes up its width and gap,
        // leaving a blank space.
        if (edit(c.name)) {
            placeField(c.name, x, y, width, kCardEditHeight);
        } else if (QWidget* w = findChild<QWidget*>(c.name)) {
            // Pictures are square; other controls take the edits' height.
            const bool square = qobject_cast<PictureButton*>(w) || qobject_cast<Picture*>(w);
            // A square control's height equals its cell width, centred on the edits' middle line.
            const int height = square ? width : kCardEditHeight;
            w->setGeometry(x, middle - height / 2, width, height);
        }
        x += width + kGap;
    }
}

QCheckBox* ArchiveCardScreen::buildCard(const CardPlan& plan)
{
    QWidget* pan = container();
    addSurface("shpContainer", {0, 0, kContainerWidth, kContainerHeight}, kPanel, QColor(), QColor(), 8);

    layToolbar({
        {"shpNuovo", {cmdNuovo, cmdDuplica, cmdSalva, cmdTrova}},
        {"shpStampa", {cmdFile}},
        {"shpAnteprima", {cmdStampa}},
        {"shpRecord", {cmdPrimo, cmdIndietro, lblPosizione, cmdAvanti, cmdUltimo}},
        {"shpRiepiloghi", {cmdEsporta, plan.pending}},
        {"shpEsci", {cmdGuida, cmdEsci}},
    });

    addSurface("shpBody", {8, 72, 979, 504}, Qt::white, QColor(), kBoxBorder, 6);
    auto* diploma = new Picture(QStringLiteral("icoDiploma"), QStringLiteral(":/icons/diploma.svg"), pan);
    diploma->setGeometry(kLeft, 76, 34, 34);
    auto* title = new QLabel(plan.title, pan);
    title->setObjectName(QStringLiteral("lblTitolo"));
    title->setGeometry(kLeft + 44, 76, 500, 34);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    title->setFont(makeFont(QStringLiteral("Verdana"), 15, true));
    QPalette titlePalette = title->palette();
    titlePalette.setColor(QPalette::WindowText, kTitle);
    title->setPalette(titlePalette);

    auto* flag = new QCheckBox(plan.flagText, pan);
    flag->setObjectName(plan.flagBox);
    flag->setFont(makeFont(QStringLiteral("Verdana"), 10, true));
    // The picture is not kept here; layRow finds it again by its name when the last row is laid
    // out.
    new Picture(plan.flagPicture, plan.flagArtwork, pan);

    QList<QWidget*> tabOrder;
    for (int i = 0; i < plan.rows.size(); ++i) {
        QList<FieldCell> cells = plan.rows[i];
        // The flag's picture and box close the last row as fixed cells of 32 and 160 pixels.
        if (i + 1 == plan.rows.size()) {
            cells.append({plan.flagPicture, 32});
            cells.append({plan.flagBox, 160});
        }
        layRow(kFirstRow + i * kRowPitch, cells);
        for (const FieldCell& c : cells) {
            QWidget* w = edit(c.name);
            if (!w) w = findChild<QWidget*>(c.name);
            // Controls that take no focus are left out of the tab chain.
            if (w && w->focusPolicy() != Qt::NoFocus) tabOrder.append(w);
        }
    }

    // The notes, captioned at their left.
    const int notesTop = kFirstRow + static_cast<int>(plan.rows.size()) * kRowPitch + 3;
    QLabel* notesCaption = caption(QStringLiteral("txtNote"));
    notesCaption->setGeometry(kLeft, notesTop, 50, kCardEditHeight);
    notesCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The edit fills the body's width to the right of its 50-pixel caption.
    edit(QStringLiteral("txtNote"))->setGeometry(kLeft + 50, notesTop, kRight - kLeft - 50, kCardEditHeight);

    layCopyStrip("bkgCopia", {8, 584, 979, 70});
    finishControls();

    tabOrder << edit(QStringLiteral("txtNote")) << txtCopia << btnSfoglia << btnApri;
    // Each widget is linked to the next, so a chain of n widgets takes n - 1 calls.
    for (int i = 0; i + 1 < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i], tabOrder[i + 1]);
    return flag;
}
