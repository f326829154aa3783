/*
 * Shows a list of card lines in a centred panel with a quick-find box, column headers, a print
 * button and a close button. A subclass supplies the lines through setEntries. A header section
 * sorts the model, and Trova walks the lines that hold the typed words. A double click or Enter
 * calls lstRecordsDblClick, which reopens the archive, locates the picked card and emits
 * yearChosen and cardChosen before closing. Every close that goes through done runs formClose
 * first, which empties the model.
 */
#include "CardListScreen.h"

#include "CardListModel.h"
#include "CardSearch.h"
#include "ColumnSort.h"
#include "ListHeader.h"
#include "reports/ReportPrinting.h"
#include "shell/ScreenConventions.h"
#include "shell/Widgets.h"
#include "storage/ArchiveFile.h"
#include "storage/StorageError.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

#include <cstring>

namespace {

// The fill, lower colour and border of each panel's surface, passed to Shape in makePanel.
const QColor kPanelColour(0xFFF3F5F8u);
const QColor kPanelBottom(0xFFE2E8F0u);
const QColor kPanelBorder(0xFF8FA3BCu);

QLabel* textLine(const char* name, const QString& text, QWidget* parent, QRect geometry)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(makeFont(QStringLiteral("Verdana"), 9));
    l->setGeometry(geometry);
    return l;
}

QPushButton* button(const char* name, const QString& text, const QString& accessibleName, QWidget* parent,
                    QRect geometry)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(makeFont(QStringLiteral("Verdana"), 9, true));
    b->setAccessibleName(accessibleName);
    b->setGeometry(geometry);
    // With auto-default off, the button does not become the dialog's default when it takes focus.
    b->setAutoDefault(false);
    return b;
}

} // namespace

CardListScreen::CardListScreen(AppContext& ctx, QWidget* owner, const QString& objectName,
                               const QString& caption, ListScreenSetup setup)
    : Dialog(ctx, owner, objectName, caption, QSize(862, 560)), m_setup(std::move(setup))
{
    formats::apply();
    auto* background = new Shape(QStringLiteral("shpFondo"), this, QColor(0xFF000000u), QColor(0xFFFFFFFFu));
    background->setGeometry(0, 0, width(), height());
    // The background spans the whole window and is lowered, so the panels stand above it.
    background->lower();

    // The 833 by 529 panel is centred in the 862 by 560 window at (14, 15).
    panContainer = makePanel("panContainer");
    addLogoStrip(panContainer);
    auto* icoInfo = new Picture(QStringLiteral("icoInfo"), QStringLiteral(":/icons/info.svg"), panContainer);
    icoInfo->setGeometry(16, 66, 30, 30);
    lblRigo01 =
        textLine("lblRigo01",
                 QStringLiteral("Immettere una o più parole consecutive presenti nella scheda in elenco da "
                                "cercare e premere il pulsante Trova."),
                 panContainer, {56, 64, 761, 17});
    lblRigo02 =
        textLine("lblRigo02",
                 QStringLiteral("Per spostarsi sulla voce successiva contenente la stessa chiave di ricerca, "
                                "fare di nuovo clic su Trova."),
                 panContainer, {56, 83, 761, 17});

    auto* icoLente =
        new Picture(QStringLiteral("icoLente"), QStringLiteral(":/icons/trova.svg"), panContainer);
    icoLente->setGeometry(16, 110, 30, 30);
    txtTrova = new QLineEdit(panContainer);
    txtTrova->setObjectName(QStringLiteral("txtTrova"));
    txtTrova->setFont(makeFont(QStringLiteral("Verdana"), 12, true));
    txtTrova->setGeometry(56, 111, 593, 28);
    txtTrova->setAccessibleName(QStringLiteral("Parole da trovare nell'elenco"));
    btnTrova = button("btnTrova", QStringLiteral("Trova"),
                      QStringLiteral("Trova: seleziona la voce successiva che contiene le parole"),
                      panContainer, {667, 110, 150, 30});

    m_model = new CardListModel(this);
    lstRecords = new QListView(panContainer);
    lstRecords->setObjectName(QStringLiteral("lstRecords"));
    lstRecords->setAccessibleName(QStringLiteral("Elenco delle schede"));
    lstRecords->setGeometry(16, 150, 801, 273);
    lstRecords->setModel(m_model);
    // Uniform sizes let the view take one row's size hint for every row, which keeps a long list
    // quick.
    lstRecords->setUniformItemSizes(true);
    lstRecords->setSelectionMode(QAbstractItemView::SingleSelection);
    lstRecords->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The horizontal bar is always needed, since each row is laid out 1600 wide.
    lstRecords->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lstRecords->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lstRecords->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    lstRecords->setFont(CardListModel::lineFont());
    lstRecords->setStyleSheet(QStringLiteral("QListView { background: #FFFFFF; color: #000000; }"));
    // makeHeader puts the list back in this saved area each time it rebuilds the header.
    m_listArea = lstRecords->geometry();
    makeHeader(false);

    lblRigo03 = textLine(
        "lblRigo03", QStringLiteral("Per richiamare i dati di una scheda, selezionarla con un doppio clic."),
        panContainer, {16, 430, 801, 17});
    QPalette crimson = lblRigo03->palette();
    crimson.setColor(QPalette::WindowText, QColor(0xFFDC143Cu));
    lblRigo03->setPalette(crimson);

    btnChiudi = button("btnChiudi", QStringLiteral("Chiudi"), QStringLiteral("Chiudi questa finestra"),
                       panContainer, {16, 483, 150, 30});
    btnStampa = button("btnStampa", QStringLiteral("Stampa"), QStringLiteral("Stampa l'elenco"), panContainer,
                       {667, 483, 150, 30});

    connect(btnTrova, &QPushButton::clicked, this, &CardListScreen::btnTrovaClick);
    connect(btnStampa, &QPushButton::clicked, this, &CardListScreen::btnStampaClick);
    connect(btnChiudi, &QPushButton::clicked, this, &CardListScreen::btnChiudiClick);
    // A double click anywhere on the list, or Enter in it, loads the selected line.
    lstRecords->viewport()->installEventFilter(this);
    // Double clicks reach the viewport and key presses reach the view, so both are filtered.
    lstRecords->installEventFilter(this);
}

QWidget* CardListScreen::makePanel(const char* name)
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setGeometry((width() - kPanelWidth) / 2, (height() - kPanelHeight) / 2, kPanelWidth, kPanelHeight);
    // The surface is named after the panel with its first three characters replaced:
    // "panContainer" gives "shpContainer".
    auto* surface = new Shape(QStringLiteral("shp") + QString::fromLatin1(name).mid(3), panel, kPanelColour,
                              kPanelBottom, kPanelBorder, 6);
    surface->setGeometry(0, 0, kPanelWidth, kPanelHeight);
    return panel;
}

void CardListScreen::addLogoStrip(QWidget* panel)
{
    auto* strip = new Picture(QStringLiteral("imgLogo"), QStringLiteral(":/retrieval/striscia.svg"), panel);
    strip->setGeometry(1, 1, kPanelWidth - 2, 54);
}

void CardListScreen::installConventions()
{
    auto* conventions = new ScreenConventions(this, conventions::tableFor(m_setup.screenClass));
    conventions->install();
}

QStringList CardListScreen::lineTexts() const
{
    return m_model->texts();
}

int CardListScreen::selectedRow() const
{
    const QModelIndex current = lstRecords->currentIndex();
    // The current index can exist without being selected; that case counts as no selection.
    return current.isValid() && lstRecords->selectionModel()->isSelected(current) ? current.row() : -1;
}

QString CardListScreen::selectedLine() const
{
    const int row = selectedRow();
    // Uses the bare line, without the year prefix that the model's text() adds in an all-years
    // list.
    return row < 0 ? QString() : lines::text(m_model->entry(row).line);
}

void CardListScreen::select(int row)
{
    const QModelIndex index = m_model->index(row, 0);
    lstRecords->setCurrentIndex(index);
    lstRecords->scrollTo(index);
}

void CardListScreen::setEntries(std::vector<ListEntry> entries, Job* job)
{
    m_model->setEntries(std::move(entries), job);
    // The header's sort mark is cleared because the new lines come in list order.
    if (hdrRecords) hdrRecords->clearOrder();
}

namespace {

const archives::ArchiveDefinition& archiveOf(const LineFormat& format)
{
    // The archive is found by the identity of its layout object. When none matches, the mail
    // register is the fallback.
    for (const archives::ArchiveDefinition* a : archives::all()) {
        if (&a->layout() == &format.layout()) return *a;
    }
    return archives::mailRegister();
}

QString columnCaption(const archives::FieldRow& row)
{
    QString caption = QString::fromUtf8(row.caption);
    // A trailing colon of the field caption is dropped; an empty caption becomes "Posta".
    if (caption.endsWith(QLatin1Char(':'))) caption.chop(1);
    return caption.isEmpty() ? QStringLiteral("Posta") : caption;
}

} // namespace

void CardListScreen::makeHeader(bool withYears)
{
    // The old header is deleted before a new one is made.
    delete hdrRecords;
    lstRecords->setGeometry(m_listArea);
    QVector<HeaderColumn> columns;
    // In an all-years list, every column moves right by the year and its two blanks.
    const int shift = withYears ? CardListModel::kYearWidth : 0;
    if (withYears) columns.append({QStringLiteral("Anno"), 0});
    for (const ListColumn& c : listColumns(archiveOf(*m_setup.format))) {
        // The header stands over the piece's first character, past the blanks that part it from the last.
        const char* before = c.row->line.before;
        const int blanks = static_cast<int>(std::strspn(before, " "));
        // The header's column is the field offset, minus the whole literal, plus the literal's
        // leading blanks. For example, offset 20 with a three-character literal that opens with
        // two blanks puts the header at 19, or 25 with years.
        columns.append(
            {columnCaption(*c.row), shift + c.offset - static_cast<int>(std::strlen(before)) + blanks});
    }
    hdrRecords =
        new ListHeader(QStringLiteral("hdrRecords"), lstRecords, columns, lstRecords->parentWidget());
    hdrRecords->placeOver(lstRecords);
    hdrRecords->show();
    connect(hdrRecords, &ListHeader::sortRequested, this, &CardListScreen::sortBySection);
}

void CardListScreen::sortBySection(int section, Qt::SortOrder order)
{
    const bool years = m_model->hasYears();
    // In an all-years list, section 0 is the year column and sorts by year alone.
    if (years && section == 0) {
        m_model->sortBy(nullptr, order);
    } else {
        const std::vector<ListColumn> columns = listColumns(archiveOf(*m_setup.format));
        // The year column shifts the sections by one; a section past the line's columns is
        // ignored.
        const std::size_t i = static_cast<std::size_t>(section - (years ? 1 : 0));
        if (i >= columns.size()) return;
        m_model->sortBy(&columns[i], order);
    }
    lstRecords->scrollToTop();
}

void CardListScreen::btnTrovaClick()
{
    if (m_model->count() == 0) {
        context().messages->plain(this, kEmptyList);
        return;
    }
    int selected = selectedRow();
    if (selected < 0) {
        // With nothing selected, the search starts from the first row, which is selected first.
        selected = 0;
        select(0);
    }
    const int found = quickFind(
        m_model->count(), [this](int row) -> const QByteArray& { return m_model->entry(row).line; }, selected,
        txtTrova->text(), *m_setup.lastKey);
    // When nothing is found, the selection stays where it was.
    if (found >= 0) select(found);
}

void CardListScreen::lstRecordsDblClick()
{
    const int row = selectedRow();
    // The screen that takes the card may first save, let go or keep the card
    // it shows; the card is read after that.
    if (row >= 0 && mayLoad() && (!m_mayHandOver || m_mayHandOver())) {
        const ListEntry& entry = m_model->entry(row);
        const ListSource* source = m_model->source(row);
        try {
            ArchiveFile file;
            // A line of an all-years list is read from its own year's file; any other line is read
            // from the screen's archive.
            file.open(source ? source->path : m_setup.archivePath(), m_setup.format->layout().recordSize());
            const std::optional<LocatedCard> card =
                locateCard(file, *m_setup.format, entry.line, entry.position);
            file.close();
            // yearChosen goes first, so the receiver can take that year before it gets the card.
            if (card && source) emit yearChosen(source->year);
            if (card) emit cardChosen(card->record, card->position);
        } catch (const StorageError&) {
            // The screen closes without a message.
        }
    }
    // The list closes in every case: card found or not, hand-over refused, or a storage error.
    accept();
}

bool CardListScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lstRecords->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        lstRecordsDblClick();
        // Returning true keeps the view from handling the double click itself.
        return true;
    }
    if (watched == lstRecords && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return is the main keyboard key and Enter the keypad's; both pick the line.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            lstRecordsDblClick();
            return true;
        }
    }
    return Dialog::eventFilter(watched, event);
}

void CardListScreen::btnStampaClick()
{
    // The printed lines are the shown texts, with the year first in an all-years list.
    printListReport(context(), this, m_setup.printTitle, m_model->texts());
}

void CardListScreen::btnChiudiClick()
{
    reject();
}

void CardListScreen::formClose()
{
    // Freeing the lines here releases a large list as soon as the screen closes.
    m_model->clear();
}

void CardListScreen::done(int result)
{
    // accept and reject both end in done, so formClose runs on every close that passes through
    // done.
    formClose();
    Dialog::done(result);
}
