/*
 * Builds a search screen on CardListScreen: a start panel with the filter edits and two buttons,
 * and the inherited result panel, hidden until a search succeeds. A press on Cerca shows a wait
 * label at once through the event filter; the click then turns the edits into a CardFilter and
 * reads the matching cards under runLongWork. Only a reading that finished swaps the start panel
 * for the result panel, while a stopped or failed one leaves the filters on view.
 */
#include "SearchScreen.h"

#include "CardListModel.h"
#include "CardSearch.h"
#include "shell/LongWork.h"
#include "shell/Messages.h"
#include "shell/Widgets.h"
#include "storage/ArchiveFile.h"
#include "storage/FieldCodec.h"
#include "storage/StorageError.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// A visible Verdana 9 label at a fixed place, used for the instruction lines of the start panel.
QLabel* textLine(const char* name, const QString& text, QWidget* parent, QRect geometry)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(makeFont(QStringLiteral("Verdana"), 9));
    l->setGeometry(geometry);
    return l;
}

QLabel* hiddenLabel(const char* name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->hide();
    return l;
}

const QColor kDarkCyan(0xFF008B8Bu);

// Changes only the text colour, on a copy of the label's palette, so the other roles stay as they
// were.
void paint(QLabel* label, QColor colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

} // namespace

// Each filter row gives one FilterSpec: its edit is the row's own filter edit when one is set,
// else its control, and the field matched is the control in both cases.
QVector<FilterSpec> filtersOf(const archives::ArchiveDefinition& archive)
{
    QVector<FilterSpec> filters;
    for (const archives::FieldRow* r : archive.filterRows())
        filters.append({r->filter.edit ? r->filter.edit : r->control, r->filter.caption, r->control});
    return filters;
}

SearchScreen::SearchScreen(AppContext& ctx, QWidget* owner, const QString& objectName, const QString& caption,
                           SearchSetup setup)
    : CardListScreen(ctx, owner, objectName, caption, setup.list), m_search(std::move(setup))
{
    // The result panel: the count between the two buttons.
    lblTrovate = new QLabel(panContainer);
    lblTrovate->setObjectName(QStringLiteral("lblTrovate"));
    lblTrovate->setFont(makeFont(QStringLiteral("Verdana"), 9, true));
    lblTrovate->setAlignment(Qt::AlignCenter);
    lblTrovate->setGeometry(176, 489, 481, 18);
    paint(lblTrovate, kDarkCyan);
    // Stays hidden until btnCercaClick shows it and hides panAvvio.
    panContainer->hide();

    panAvvio = makePanel("panAvvio");
    addLogoStrip(panAvvio);
    auto* icoInfo =
        new Picture(QStringLiteral("icoIstruzioni"), QStringLiteral(":/icons/info.svg"), panAvvio);
    icoInfo->setGeometry(16, 68, 30, 30);
    lblRigo04 =
        textLine("lblRigo04",
                 QStringLiteral("Immettere nei campi prescelti una o più parole consecutive presenti nelle "
                                "schede da trovare e premere il pulsante Cerca."),
                 panAvvio, {56, 62, 761, 17});
    lblRigo05 = textLine("lblRigo05", QStringLiteral("Lasciare in bianco tutti gli altri campi."), panAvvio,
                         {56, 80, 761, 17});
    lblRigo06 = textLine(
        "lblRigo06",
        QStringLiteral("Per ogni ricerca è possibile utilizzare uno o più campi contemporaneamente."),
        panAvvio, {56, 98, 761, 17});

    // The strip of icons left of the filters.
    auto* strip = new Shape(QStringLiteral("shpIcone"), panAvvio, QColor(0xFF5D8FC7u), QColor(0xFF2F5E96u),
                            QColor(), 4);
    strip->setGeometry(16, 128, 34, 330);
    // One picture for each of the five places on the strip, the archive's own second; the loop
    // below reads exactly five entries.
    const QString icons[] = {QStringLiteral(":/icons/trova.svg"), m_search.archivePicture,
                             QStringLiteral(":/icons/trovadata.svg"), QStringLiteral(":/icons/copia.svg"),
                             QStringLiteral(":/icons/riepilogo.svg")};
    // Icons are 64 pixels apart from y 140, so the fifth sits at 140 + 4 * 64 = 396, inside the
    // strip that ends at 128 + 330 = 458.
    for (int i = 0; i < 5; ++i) {
        auto* icon = new Picture(QStringLiteral("icoFiltro%1").arg(i + 1), icons[i], panAvvio);
        icon->setGeometry(19, 140 + i * 64, 28, 28);
    }

    constexpr int kLeft = 66;
    constexpr int kRight = 446;
    constexpr int kTop = 126;
    constexpr int kStep = 66;
    // Filters fill two columns row by row: index 3 goes right at x 446, on row 1 at y 126 + 66 =
    // 192, with its edit 26 pixels lower at 218.
    for (int i = 0; i < m_search.filters.size(); ++i) {
        const FilterSpec& filter = m_search.filters[i];
        const int x = i % 2 == 0 ? kLeft : kRight;
        const int y = kTop + (i / 2) * kStep;
        auto* edit = new QLineEdit(panAvvio);
        edit->setObjectName(QString::fromLatin1(filter.name));
        edit->setFont(makeFont(QStringLiteral("Verdana"), 12, true));
        edit->setGeometry(x, y + 26, 320, 22);
        // The caption's name swaps the edit name's first three characters for "lbl", so txtNumero
        // gives lblNumero.
        QLabel* label = captionFor(edit, QStringLiteral("lbl") + QString::fromLatin1(filter.name).mid(3),
                                   QString::fromUtf8(filter.caption), panAvvio);
        label->setFont(makeFont(QStringLiteral("Verdana"), 12));
        // The caption reaches to 6 pixels short of kPanelWidth, whichever column it starts in.
        label->setGeometry(x, y, kPanelWidth - x - 6, 22);
        m_filters.append(edit);
    }

    btnAnnulla = new QPushButton(QStringLiteral("Chiudi"), panAvvio);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    btnAnnulla->setAccessibleName(QStringLiteral("Chiudi questa finestra"));
    btnAnnulla->setGeometry(16, 483, 150, 30);
    btnCerca = new QPushButton(QStringLiteral("Cerca"), panAvvio);
    btnCerca->setObjectName(QStringLiteral("btnCerca"));
    btnCerca->setAccessibleName(QStringLiteral("Cerca le schede che contengono le parole immesse"));
    btnCerca->setGeometry(667, 483, 150, 30);
    for (QPushButton* b : {btnAnnulla, btnCerca}) {
        b->setFont(makeFont(QStringLiteral("Verdana"), 9, true));
        b->setAutoDefault(false);
    }
    lblAttendere = new QLabel(QStringLiteral("Ricerca schede in corso. Attendere..."), panAvvio);
    lblAttendere->setObjectName(QStringLiteral("lblAttendere"));
    lblAttendere->setFont(makeFont(QStringLiteral("Verdana"), 9, true));
    lblAttendere->setGeometry(180, 489, 470, 18);
    paint(lblAttendere, kDarkCyan);
    lblAttendere->hide();
    lblConta = hiddenLabel("lblConta", QStringLiteral("0"), panAvvio);

    for (int i = 0; i + 1 < m_filters.size(); ++i)
        setTabOrder(m_filters[i], m_filters[i + 1]);
    if (!m_filters.isEmpty()) setTabOrder(m_filters.last(), btnAnnulla);
    setTabOrder(btnAnnulla, btnCerca);
    setTabOrder(btnCerca, txtTrova);
    setTabOrder(txtTrova, btnTrova);
    setTabOrder(btnTrova, lstRecords);
    setTabOrder(lstRecords, btnStampa);
    setTabOrder(btnStampa, btnChiudi);

    installConventions();

    // A press arrives before the clicked signal, which comes only on release, so the wait label is
    // already up when the reading starts.
    btnCerca->installEventFilter(this);
    connect(btnCerca, &QPushButton::clicked, this, &SearchScreen::btnCercaClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &SearchScreen::btnAnnullaClick);
}

QLineEdit* SearchScreen::filter(const QString& name) const
{
    for (QLineEdit* e : m_filters) {
        if (e->objectName() == name) return e;
    }
    return nullptr;
}

// Only the press is watched; the event still goes to the base filter, whose answer decides whether
// it is consumed.
bool SearchScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == btnCerca && event->type() == QEvent::MouseButtonPress) btnCercaMouseDown();
    return CardListScreen::eventFilter(watched, event);
}

// Nothing is read when shown: the archive is read only when Cerca is clicked.
void SearchScreen::formShow()
{
    setup().lastKey->clear();
    txtTrova->clear();
    if (!m_filters.isEmpty()) m_filters.first()->setFocus(Qt::OtherFocusReason);
}

void SearchScreen::btnCercaMouseDown()
{
    // repaint draws the label at once, not at the next pass of the event loop, so it shows before
    // the reading begins.
    lblAttendere->show();
    lblAttendere->repaint();
}

void SearchScreen::btnCercaClick()
{
    QList<FieldFilter> filled;
    // One FieldFilter for each edit, empty ones included, paired with its spec by index; m_filters
    // and m_search.filters must keep the same length and order.
    for (int i = 0; i < m_filters.size(); ++i)
        filled.append(FieldFilter{QString::fromLatin1(m_search.filters[i].field), m_filters[i]->text()});
    const LineFormat& format = *setup().format;
    const CardFilter cardFilter(format.layout(), filled);
    lblConta->setText(QString::number(cardFilter.filledCount()));

    const Listing read = readCards(cardFilter);
    if (read == Listing::Stopped) {
        // Stopped: the screen stays on its filters, as it was.
        lblAttendere->hide();
        return;
    }
    if (read == Listing::Failed) {
        // The screen stays on its filters; the lines read so far stay in the hidden list.
        context().messages->plain(this, messages::kAccessFailure);
        return;
    }

    lblTrovate->setText(QStringLiteral("Il presente riepilogo contiene %1 schede.").arg(model()->count()));
    panContainer->show();
    panAvvio->hide();
    txtTrova->clear();
    txtTrova->setFocus(Qt::OtherFocusReason);
    afterListing();
}

// The reading runs under runLongWork with lblAttendere as its progress label; a StorageError
// thrown inside the work is caught out here.
SearchScreen::Listing SearchScreen::readCards(const CardFilter& cardFilter)
{
    const LineFormat& format = *setup().format;
    std::vector<ListEntry> entries;
    bool failed = false;
    bool done = true;
    try {
        done = runLongWork(
            this,
            [&](Job& job) {
                ArchiveFile file;
                file.open(setup().archivePath(), format.layout().recordSize());
                collectLines(
                    file, format, [&cardFilter](const char* r) { return cardFilter.accepts(r); }, entries,
                    &job);
                file.close();
                // The list changes only once every line is in and sorted, the
                // wait label still showing.
                setEntries(std::move(entries), &job);
            },
            lblAttendere);
    } catch (const StorageError&) {
        failed = true;
    }
    if (!done) return Listing::Stopped;
    // On failure the model is emptied and refilled with whatever collectLines gathered before the
    // error, which is nothing if the open itself failed.
    if (failed) {
        model()->clear();
        setEntries(std::move(entries));
        return Listing::Failed;
    }
    return Listing::Done;
}

void SearchScreen::btnAnnullaClick()
{
    reject();
}

// Loading is allowed only while tag() equals the caller tag given in the setup.
bool SearchScreen::mayLoad() const
{
    return tag() == m_search.callerTag;
}

// The base close runs first; hiding the wait label afterwards keeps a later show from opening with
// it visible.
void SearchScreen::formClose()
{
    CardListScreen::formClose();
    lblAttendere->hide();
}
