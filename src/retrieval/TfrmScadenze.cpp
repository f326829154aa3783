/*
 * Lists deadlines from the deeds and the documents archives for a window of 30, 60 or 90 days
 * around today, or for two typed dates. Each list is a DeadlineListModel whose rows pair a
 * Deadline with a fixed-width byte line built once by lineOf. Display, header sorting and printing
 * all read that same line. collectDeadlines fills two lists: one with the entries, and one with
 * those whose date did not convert. The upper list can be sorted by its header. Double-click or
 * Enter on a row finds the card again in its archive and emits cardChosen. The exports copy both
 * lists into a temporary QStandardItemModel.
 */
#include "TfrmScadenze.h"

#include "CardListModel.h"
#include "CardSearch.h"
#include "ColumnSort.h"
#include "ListHeader.h"
#include "output/SpreadsheetExport.h"
#include "reports/ReportPrinting.h"
#include "shell/GuideTopics.h"
#include "shell/Messages.h"
#include "shell/TfrmGuida.h"
#include "shell/Widgets.h"
#include "storage/ArchiveFile.h"
#include "storage/StorageError.h"
#include "storage/Win1252.h"

#include <QAbstractListModel>
#include <QBrush>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>

#include <algorithm>

namespace {

// A line of the view: what it is (15), the card's name (40), its date (10),
// the days left. Fixed columns, so that the headers stand over them.
constexpr int kWhatWidth = 15;
// The name starts at column 15; the date starts at 15 + 40 + 2 = 57 and the days at 57 + 10 + 2 =
// 69, the 2 being the two spaces lineOf puts between fields.
constexpr int kNameWidth = 40;
constexpr int kDateWidth = 10;
constexpr int kNameAt = kWhatWidth;
constexpr int kDateAt = kNameAt + kNameWidth + 2;
constexpr int kDaysAt = kDateAt + kDateWidth + 2;

// One entry per header section, in section order, with the same offsets as lineOf, so
// sortBySection can index it by section number.
const std::vector<ListColumn>& viewColumns()
{
    static const std::vector<ListColumn> columns{
        {nullptr, 0, kWhatWidth, ColumnKind::Text},
        {nullptr, kNameAt, kNameWidth, ColumnKind::Text},
        {nullptr, kDateAt, kDateWidth, ColumnKind::Date},
        {nullptr, kDaysAt, 0, ColumnKind::Number},
    };
    return columns;
}

// An expiry with no valid date reads "Scadenza"; one with a date reads as expired or coming
// according to Deadline::expired. The other two reasons ignore the date.
QString what(const Deadline& d)
{
    switch (d.reason) {
    case Deadline::Reason::Expiry:
        if (!d.date) return QStringLiteral("Scadenza");
        return d.expired() ? QStringLiteral("Scaduto") : QStringLiteral("In scadenza");
    case Deadline::Reason::ToRegister:
        return QStringLiteral("Da registrare");
    case Deadline::Reason::ToComplete:
        return QStringLiteral("Da completare");
    }
    return {};
}

// Pads with width spaces and then cuts to width bytes, so "ab" at 4 gives "ab  " and a longer text
// is truncated.
QByteArray column(const QByteArray& text, int width)
{
    return (text + QByteArray(width, ' ')).left(width);
}

// Builds the fixed-width line that the list shows and sorts: what (15), name (40), two spaces,
// date text (10), two spaces, then days left. Days are right-justified in 6, so -5 becomes "
// -5"; with no valid date the kInvalidDate text stands there instead.
QByteArray lineOf(const Deadline& d)
{
    QByteArray line = column(win1252::encode(what(d)), kWhatWidth);
    // The name is the first column of the card's own line, 40 wide in both archives.
    line += column(d.entry.line.left(kNameWidth), kNameWidth);
    line += "  ";
    line += column(win1252::encode(d.dateText), kDateWidth);
    line += "  ";
    if (d.date)
        line += QByteArray::number(qlonglong(d.daysLeft)).rightJustified(6, ' ');
    else
        line += kInvalidDate.toLatin1();
    return line;
}

// Text colour of expired rows; other rows are black.
const QColor kExpired(0xFFB22222u);

} // namespace

// The lines of one list of the view, each with its deadline.
class DeadlineListModel final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // A flat list: any valid parent has no children.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    // Rows past the end give an empty value. The shared fixed line font keeps the columns under
    // their headers, and expired deadlines are painted in kExpired.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount()) return {};
        const Row& r = m_rows[size_t(index.row())];
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return lines::text(r.line);
        case Qt::FontRole:
            return CardListModel::lineFont();
        case Qt::ForegroundRole:
            return QBrush(r.deadline.expired() ? kExpired : QColor(0xFF000000u));
        default:
            return {};
        }
    }

    // Takes the deadlines by value and moves each into its row. The line is built from d before d
    // is moved, so that order must stay. An empty vector empties the list.
    void setDeadlines(std::vector<Deadline> deadlines)
    {
        beginResetModel();
        m_rows.clear();
        m_rows.reserve(deadlines.size());
        for (Deadline& d : deadlines) {
            QByteArray line = lineOf(d);
            m_rows.push_back(Row{std::move(d), std::move(line)});
        }
        endResetModel();
    }
    // columnOrder returns the row indices in the new order. Rows are moved into a fresh vector in
    // that order inside a model reset, so views lose their current row.
    void sortBy(const ListColumn& column, Qt::SortOrder order)
    {
        const std::vector<std::size_t> sorted = columnOrder(
            m_rows.size(), [this](std::size_t i) -> const QByteArray& { return m_rows[i].line; }, column,
            order);
        beginResetModel();
        std::vector<Row> rows;
        rows.reserve(m_rows.size());
        for (std::size_t i : sorted)
            rows.push_back(std::move(m_rows[i]));
        m_rows = std::move(rows);
        endResetModel();
    }
    // No bounds check: callers pass a row of a valid index or one below count().
    const Deadline& deadline(int row) const { return m_rows[size_t(row)].deadline; }
    int count() const { return int(m_rows.size()); }
    int expiredCount() const
    {
        return int(
            std::count_if(m_rows.begin(), m_rows.end(), [](const Row& r) { return r.deadline.expired(); }));
    }
    QStringList texts() const
    {
        QStringList out;
        for (const Row& r : m_rows)
            out.append(lines::text(r.line));
        return out;
    }

private:
    // The deadline and its display line, kept together so sorting moves both.
    struct Row {
        Deadline deadline;
        QByteArray line;
    };
    std::vector<Row> m_rows;
};

namespace {

QLabel* label(const char* name, const QString& text, QWidget* parent, QRect geometry, int size = 10,
              bool bold = false)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(makeFont(QStringLiteral("Verdana"), size, bold));
    l->setGeometry(geometry);
    return l;
}

// Auto-default is off so that a focused button does not become the default one that Enter presses.
QPushButton* button(const char* name, const QString& text, const QString& accessible, QWidget* parent,
                    QRect geometry)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(makeFont(QStringLiteral("Verdana"), 9, true));
    b->setAccessibleName(accessible);
    b->setGeometry(geometry);
    b->setAutoDefault(false);
    return b;
}

// The same text serves as tooltip and as accessible description.
void hint(QWidget* w, const QString& text)
{
    w->setAccessibleDescription(text);
    w->setToolTip(text);
}

// Both lists share this setup: one selectable line at a time, no editing, the fixed line font on
// white, and a vertical scroll bar always shown.
QListView* lineList(const char* name, const QString& accessible, QAbstractItemModel* model, QWidget* parent,
                    QRect geometry)
{
    auto* l = new QListView(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAccessibleName(accessible);
    l->setModel(model);
    l->setGeometry(geometry);
    l->setUniformItemSizes(true);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    l->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    l->setFont(CardListModel::lineFont());
    l->setStyleSheet(QStringLiteral("QListView { background: #FFFFFF; color: #000000; }"));
    hint(l, QStringLiteral("Per richiamare i dati di una scheda, selezionarla con un doppio clic."));
    return l;
}

} // namespace

TfrmScadenze::TfrmScadenze(AppContext& ctx)
    : FullScreen(ctx, QStringLiteral("frmScadenze"), QStringLiteral(" Fascivo - Scadenze"))
{
    formats::apply();
    setBackground(QColor(0xFF1F4E79u), QColor(0xFFFFFFFFu));
    QWidget* pan = container();

    lblTitolo = label("lblTitolo", QStringLiteral("Scadenze"), pan, {24, 14, 600, 40}, 22, true);
    QPalette white = lblTitolo->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    lblTitolo->setPalette(white);

    auto* box = new Shape(QStringLiteral("shpScadenze"), pan, QColor(0xFFF3F5F8u), QColor(0xFFE2E8F0u),
                          QColor(0xFF8FA3BCu), 8);
    box->setGeometry(12, 70, 971, 552);

    lblInfo =
        label("lblInfo",
              QStringLiteral("Atti in scadenza nel periodo scelto (gli scaduti in rosso, in cima), atti "
                             "da registrare e documenti da completare."),
              pan, {28, 80, 940, 20}, 9);

    // The window: 30, 60 or 90 days around today, or a period typed in.
    auto* lblPeriodo = label("lblPeriodo", QStringLiteral("Periodo:"), pan, {28, 110, 80, 24}, 10, true);
    opt30 = new QRadioButton(QStringLiteral("30 giorni"), pan);
    opt60 = new QRadioButton(QStringLiteral("60 giorni"), pan);
    opt90 = new QRadioButton(QStringLiteral("90 giorni"), pan);
    optPeriodo = new QRadioButton(QStringLiteral("dal"), pan);
    // Each option gets its name, font, accessible name and place from this table and joins one
    // exclusive group.
    const struct {
        QRadioButton* option;
        const char* name;
        QString accessible;
        QRect geometry;
    } options[] = {
        {opt30, "opt30", QStringLiteral("Scadenze entro 30 giorni"), {110, 110, 110, 24}},
        {opt60, "opt60", QStringLiteral("Scadenze entro 60 giorni"), {222, 110, 110, 24}},
        {opt90, "opt90", QStringLiteral("Scadenze entro 90 giorni"), {334, 110, 110, 24}},
        {optPeriodo, "optPeriodo", QStringLiteral("Scadenze in un periodo a scelta"), {460, 110, 60, 24}},
    };
    auto* group = new QButtonGroup(this);
    for (const auto& o : options) {
        o.option->setObjectName(QString::fromLatin1(o.name));
        o.option->setFont(makeFont(QStringLiteral("Verdana"), 10));
        o.option->setAccessibleName(o.accessible);
        o.option->setGeometry(o.geometry);
        group->addButton(o.option);
    }
    hint(opt30,
         QStringLiteral("Gli atti che scadono nei prossimi 30 giorni o che sono scaduti negli ultimi 30."));
    hint(opt60,
         QStringLiteral("Gli atti che scadono nei prossimi 60 giorni o che sono scaduti negli ultimi 60."));
    hint(opt90,
         QStringLiteral("Gli atti che scadono nei prossimi 90 giorni o che sono scaduti negli ultimi 90."));
    hint(optPeriodo, QStringLiteral("Gli atti che scadono tra le due date indicate, comprese."));
    // The 30-day window is the one formShow lists first.
    opt30->setChecked(true);
    (void)lblPeriodo;

    txtDal = new QLineEdit(pan);
    txtDal->setObjectName(QStringLiteral("txtDal"));
    txtDal->setGeometry(522, 110, 110, 24);
    txtAl = new QLineEdit(pan);
    txtAl->setObjectName(QStringLiteral("txtAl"));
    txtAl->setGeometry(672, 110, 110, 24);
    for (QLineEdit* e : {txtDal, txtAl}) {
        e->setFont(makeFont(QStringLiteral("Verdana"), 10, true));
        e->setMaxLength(10);
        hint(e, QStringLiteral("Indica una data nel formato gg/mm/aaaa."));
    }
    txtDal->setAccessibleName(QStringLiteral("Inizio del periodo"));
    auto* lblAl = captionFor(txtAl, QStringLiteral("lblAl"), QStringLiteral("al"), pan);
    lblAl->setFont(makeFont(QStringLiteral("Verdana"), 10));
    lblAl->setGeometry(642, 110, 26, 24);
    btnMostra = button("btnMostra", QStringLiteral("Mostra"),
                       QStringLiteral("Mostra le scadenze del periodo"), pan, {818, 107, 150, 30});
    hint(btnMostra, QStringLiteral("Elenca le scadenze del periodo scelto."));

    // The deadlines, with their headers.
    m_model = new DeadlineListModel(this);
    lstRecords =
        lineList("lstRecords", QStringLiteral("Elenco delle scadenze"), m_model, pan, {28, 150, 940, 300});
    // The header sections sit at the same character offsets as the line's fields, so each title
    // stands over its column.
    hdrRecords = new ListHeader(QStringLiteral("hdrRecords"), lstRecords,
                                {{QStringLiteral("Voce"), 0},
                                 {QStringLiteral("Atto o documento"), kNameAt},
                                 {QStringLiteral("Data"), kDateAt},
                                 {QStringLiteral("Giorni mancanti"), kDaysAt}},
                                pan);
    hdrRecords->placeOver(lstRecords);
    connect(hdrRecords, &ListHeader::sortRequested, this, &TfrmScadenze::sortBySection);

    // Entries whose date did not convert go to a second model; it has no header and is never
    // sorted.
    m_invalid = new DeadlineListModel(this);
    lblNonValide =
        label("lblNonValide", QStringLiteral("Voci con data non valida (da correggere sulla scheda):"), pan,
              {28, 458, 940, 20}, 9, true);
    lstNonValide = lineList("lstNonValide", QStringLiteral("Elenco delle voci con data non valida"),
                            m_invalid, pan, {28, 480, 940, 84});

    lblTotale = label("lblTotale", QString(), pan, {28, 578, 440, 30}, 9, true);
    QPalette cyan = lblTotale->palette();
    cyan.setColor(QPalette::WindowText, QColor(0xFF008B8Bu));
    lblTotale->setPalette(cyan);
    btnStampa = button("btnStampa", QStringLiteral("Stampa"),
                       QStringLiteral("Stampa l'elenco delle scadenze"), pan, {486, 578, 150, 30});
    btnEsporta = button("btnEsporta", QStringLiteral("Esporta .xls"),
                        QStringLiteral("Esporta le scadenze in Microsoft Excel"), pan, {652, 578, 150, 30});
    btnEsportaXlsx = button("btnEsportaXlsx", QStringLiteral("Esporta .xlsx"),
                            QStringLiteral("Esporta le scadenze in formato Excel 2007 e successivi"), pan,
                            {818, 578, 150, 30});
    hint(btnEsporta, QStringLiteral("Esporta l'elenco in un foglio di lavoro XLS (Scadenze.xls)."));
    hint(btnEsportaXlsx,
         QStringLiteral("Esporta l'elenco in formato Excel 2007 e successivi (Scadenze.xlsx)."));

    imgGuida = new PictureButton(QStringLiteral("imgGuida"), QStringLiteral(":/icons/guida.svg"),
                                 QStringLiteral("Guida alle scadenze"), pan);
    imgGuida->setGeometry(935, 12, 48, 48);
    imgEsci = new PictureButton(QStringLiteral("imgEsci"), QStringLiteral(":/icons/esci.svg"),
                                QStringLiteral("Torna al menu principale"), pan);
    imgEsci->setGeometry(935, 632, 48, 48);
    for (PictureButton* b : {imgGuida, imgEsci}) {
        b->setToolTip(b->accessibleName());
        b->setFocusPolicy(Qt::TabFocus);
    }

    // Chains the tab order pairwise through the array, from the first option to the exit picture.
    QWidget* order[] = {opt30,      opt60,        opt90,     optPeriodo, txtDal,         txtAl,    btnMostra,
                        lstRecords, lstNonValide, btnStampa, btnEsporta, btnEsportaXlsx, imgGuida, imgEsci};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    // Choosing 30, 60 or 90 lists at once; the period option waits for its dates and Mostra or
    // Enter in the end date.
    for (QRadioButton* o : {opt30, opt60, opt90})
        connect(o, &QRadioButton::clicked, this, &TfrmScadenze::btnMostraClick);
    // Typing a date chooses the period.
    for (QLineEdit* e : {txtDal, txtAl})
        connect(e, &QLineEdit::textEdited, optPeriodo, [this] { optPeriodo->setChecked(true); });
    // Only the end date lists on Enter; Enter in the start date does nothing here.
    connect(txtAl, &QLineEdit::returnPressed, this, &TfrmScadenze::btnMostraClick);
    connect(btnMostra, &QPushButton::clicked, this, &TfrmScadenze::btnMostraClick);
    connect(btnStampa, &QPushButton::clicked, this, &TfrmScadenze::btnStampaClick);
    connect(btnEsporta, &QPushButton::clicked, this, &TfrmScadenze::btnEsportaClick);
    connect(btnEsportaXlsx, &QPushButton::clicked, this, &TfrmScadenze::btnEsportaXlsxClick);
    connect(imgGuida, &PictureButton::clicked, this, &TfrmScadenze::imgGuidaClick);
    connect(imgEsci, &PictureButton::clicked, this, &TfrmScadenze::imgEsciClick);
    // A double-click reaches the viewport while keys reach the list itself, so both are filtered.
    for (QListView* l : {lstRecords, lstNonValide}) {
        l->viewport()->installEventFilter(this);
        l->installEventFilter(this);
    }
}

void TfrmScadenze::formShow()
{
    // Lists with the current choice, which is 30 days on first showing, before the list takes
    // focus.
    btnMostraClick();
    lstRecords->setFocus(Qt::OtherFocusReason);
}

void TfrmScadenze::formClose()
{
    // Empties both lists so their rows are freed before going back to the launcher.
    m_model->setDeadlines({});
    m_invalid->setDeadlines({});
    returnToLauncher();
}

void TfrmScadenze::btnMostraClick()
{
    // days starts at 30 and is changed only by opt60 or opt90; with the period option checked it
    // is not used.
    const QDate today = context().clock->today();
    int days = 30;
    if (opt60->isChecked()) days = 60;
    if (opt90->isChecked()) days = 90;
    if (!optPeriodo->isChecked()) {
        list(DeadlineWindow::around(today, days));
        return;
    }
    // Typed dates are read as Latin-1 bytes by the same parser as card dates.
    const std::optional<QDate> from = parseCardDate(txtDal->text().toLatin1());
    const std::optional<QDate> to = parseCardDate(txtAl->text().toLatin1());
    if (!from || !to) {
        context().messages->notice(this, kBadPeriod, NoticeKind::Warning);
        (from ? txtAl : txtDal)->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Equal dates pass as a one-day period.
    if (*to < *from) {
        context().messages->notice(this, kReversedPeriod, NoticeKind::Warning);
        txtAl->setFocus(Qt::OtherFocusReason);
        return;
    }
    list({*from, *to});
}

// Stores the window and shows the wait cursor while both archives are read. A StorageError leaves
// found empty, so both lists are cleared rather than keeping old rows. The header's sort mark is
// cleared because the new rows come in collection order. The failure message comes after the lists
// and totals are updated.
void TfrmScadenze::list(const DeadlineWindow& window)
{
    m_window = window;
    DeadlineList found;
    bool failed = false;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        found = collectDeadlines(context().programFile(archives::deeds().fileName()),
                                 context().programFile(archives::documents().fileName()),
                                 context().clock->today(), window);
    } catch (const StorageError&) {
        failed = true;
    }
    QGuiApplication::restoreOverrideCursor();
    m_model->setDeadlines(std::move(found.entries));
    m_invalid->setDeadlines(std::move(found.invalid));
    hdrRecords->clearOrder();
    lblTotale->setText(QStringLiteral("Voci in elenco: %1; atti scaduti: %2.")
                           .arg(m_model->count())
                           .arg(m_model->expiredCount()));
    lblNonValide->setVisible(true);
    if (failed) context().messages->plain(this, messages::kAccessFailure);
}

// A section outside the column table is ignored; after sorting, the list returns to its top.
void TfrmScadenze::sortBySection(int section, Qt::SortOrder order)
{
    const std::vector<ListColumn>& columns = viewColumns();
    if (section < 0 || size_t(section) >= columns.size()) return;
    m_model->sortBy(columns[size_t(section)], order);
    lstRecords->scrollToTop();
}

// A double-click on a list's viewport, or Return or Enter on the list, opens the current row of
// that list. The event is then consumed so the list does not act on it too. Every other event goes
// to the base class.
bool TfrmScadenze::eventFilter(QObject* watched, QEvent* event)
{
    for (QListView* l : {lstRecords, lstNonValide}) {
        const bool pick = (watched == l->viewport() && event->type() == QEvent::MouseButtonDblClick) ||
                          (watched == l && event->type() == QEvent::KeyPress &&
                           (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter));
        if (!pick) continue;
        if (l == lstRecords)
            lstRecordsDblClick();
        else
            lstNonValideDblClick();
        return true;
    }
    return FullScreen::eventFilter(watched, event);
}

void TfrmScadenze::lstRecordsDblClick()
{
    const QModelIndex current = lstRecords->currentIndex();
    if (current.isValid()) open(m_model->deadline(current.row()));
}

void TfrmScadenze::lstNonValideDblClick()
{
    const QModelIndex current = lstNonValide->currentIndex();
    if (current.isValid()) open(m_invalid->deadline(current.row()));
}

// The line format is chosen by comparing archive addresses: the deeds definition gets the deeds
// line and any other archive the documents line. The card is looked up again by its stored line
// and position, so the record and position emitted are the ones found now. A StorageError shows a
// message and emits nothing.
void TfrmScadenze::open(const Deadline& deadline)
{
    const archives::ArchiveDefinition& archive = *deadline.archive;
    const LineFormat& format = &archive == &archives::deeds() ? lines::deedsLine() : lines::documentsLine();
    std::optional<LocatedCard> card;
    try {
        ArchiveFile file;
        file.open(context().programFile(archive.fileName()), archive.recordSize());
        card = locateCard(file, format, deadline.entry.line, deadline.entry.position);
        file.close();
    } catch (const StorageError&) {
        context().messages->plain(this, messages::kAccessFailure);
        return;
    }
    // A card gone from the archive since the list was made: the list is made again.
    if (!card) {
        btnMostraClick();
        return;
    }
    emit cardChosen(&archive, card->record, card->position);
}

QStringList TfrmScadenze::lineTexts() const
{
    return m_model->texts();
}

QStringList TfrmScadenze::invalidTexts() const
{
    return m_invalid->texts();
}

// The printout is the upper list's lines. When any date failed to convert, a blank line, a caption
// and those lines follow.
void TfrmScadenze::btnStampaClick()
{
    QStringList printed = m_model->texts();
    const QStringList invalid = m_invalid->texts();
    if (!invalid.isEmpty()) {
        printed << QString() << QStringLiteral("Voci con data non valida:");
        printed += invalid;
    }
    printListReport(context(), this, QStringLiteral("Scadenze"), printed);
}

namespace {

// The view as a grid to export: column 0 the card's position, then what,
// name, date, days left and archive, in the order shown; the dates that do
// not convert follow.
SheetFormat deadlinesSheet()
{
    // The sheet uses the deeds kind and layout although its rows come from both archives. Its five
    // columns are titled Voce, Atto o documento, Data, Giorni mancanti and Archivio.
    SheetFormat f{SheetKind::Deeds,
                  &archives::deeds().layout(),
                  QStringLiteral("Scadenze.xls"),
                  QStringLiteral("Scadenze"),
                  {}};
    const struct {
        const char* header;
        int width;
    } columns[] = {
        {"Voce", 110}, {"Atto o documento", 300}, {"Data", 90}, {"Giorni mancanti", 110}, {"Archivio", 150}};
    for (const auto& c : columns)
        f.columns.append(SheetColumn{QString::fromUtf8(c.header), c.width, true, QString::fromUtf8(c.header),
                                     c.width, -1});
    return f;
}

// Appends one row per deadline in the model's present order, so a sort shown on screen carries
// into the export. Each row holds six cells: position, what, full name, date text, days left or
// kInvalidDate, and the archive's name found by address. The grid takes ownership of the items.
void addRows(QStandardItemModel& grid, const DeadlineListModel& model)
{
    for (int r = 0; r < model.count(); ++r) {
        const Deadline& d = model.deadline(r);
        QList<QStandardItem*> row{new QStandardItem(QString::number(d.entry.position)),
                                  new QStandardItem(what(d)),
                                  new QStandardItem(d.name),
                                  new QStandardItem(d.dateText),
                                  new QStandardItem(d.date ? QString::number(d.daysLeft) : kInvalidDate),
                                  new QStandardItem(d.archive == &archives::deeds()
                                                        ? QStringLiteral("Atti e Scritture")
                                                        : QStringLiteral("Altri Documenti"))};
        grid.appendRow(row);
    }
}

} // namespace

void TfrmScadenze::btnEsportaClick()
{
    // Upper list first, then the entries with an unconverted date; the grid is local and is freed
    // when the export returns.
    QStandardItemModel grid;
    addRows(grid, *m_model);
    addRows(grid, *m_invalid);
    exportGrid(context(), this, deadlinesSheet(), grid);
}

void TfrmScadenze::btnEsportaXlsxClick()
{
    // Same rows as the .xls export, written as an .xlsx workbook.
    QStandardItemModel grid;
    addRows(grid, *m_model);
    addRows(grid, *m_invalid);
    exportWorkbook(context(), this, deadlinesSheet(), grid);
}

void TfrmScadenze::imgGuidaClick()
{
    // Opens the guide at the deadlines topic.
    TfrmGuida::showTopic(context(), this, guide::kDeadlines);
}

void TfrmScadenze::imgEsciClick()
{
    close();
}
