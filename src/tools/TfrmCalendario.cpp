/*
 * Shows a dialog with a month calendar in Italian, weeks starting on Monday, opened on today's
 * date from the context clock. Importa, or a double click on a day, stores the selected date in
 * m_chosen and accepts. This happens only when the dialog's tag is in tags(), the list of calendar
 * field tags gathered from every archive definition. Annulla rejects and leaves m_chosen null.
 * nameCalendarParts gives the calendar's internal widgets Italian accessible names.
 */
#include "TfrmCalendario.h"

#include "archives/ArchiveDefinition.h"
#include "shell/ScreenConventions.h"
#include "shell/Widgets.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>

namespace {

// The month calendar's own buttons and year field, named in Italian for
// assistive technology.
void nameCalendarParts(QCalendarWidget* calendar)
{
    // Pairs each internal child object name with the Italian name to give it.
    const struct {
        const char* objectName;
        const char* accessibleName;
    } parts[] = {
        {"qt_calendar_prevmonth", "Mese precedente"},
        {"qt_calendar_nextmonth", "Mese successivo"},
        {"qt_calendar_monthbutton", "Scegli il mese"},
        {"qt_calendar_yearbutton", "Scegli l'anno"},
        {"qt_calendar_yearedit", "Anno"},
        {"qt_spinbox_lineedit", "Anno"},
    };
    for (const auto& part : parts) {
        // A part the calendar does not have is skipped, since findChild then returns null.
        if (auto* w = calendar->findChild<QWidget*>(QString::fromLatin1(part.objectName)))
            w->setAccessibleName(QString::fromUtf8(part.accessibleName));
    }
    // The day table's corner button selects nothing here and is never shown.
    for (auto* corner : calendar->findChildren<QAbstractButton*>()) {
        // The named parts carry object names, so only buttons with neither an object name nor an
        // accessible name are caught here. Each is disabled and labelled, so a second pass would
        // not match them again.
        if (corner->objectName().isEmpty() && corner->accessibleName().isEmpty()) {
            corner->setEnabled(false);
            corner->setAccessibleName(QStringLiteral("Tabella dei giorni"));
        }
    }
}

} // namespace

TfrmCalendario::TfrmCalendario(AppContext& ctx, QWidget* owner)
    : Dialog(ctx, owner, QStringLiteral("frmCalendario"), QString::fromUtf8(" Importazione data"),
             QSize(253, 294))
{
    formats::apply();
    auto* background = new Shape(QStringLiteral("shpSfondo"), this, QColor(0xFFEBE9E9u), QColor(0xFFFFFFFFu));
    background->setGeometry(0, 0, 253, 294);

    lblCampo001 = new QLabel(QStringLiteral("Importare una data:"), this);
    lblCampo001->setObjectName(QStringLiteral("lblCampo001"));
    lblCampo001->setFont(makeFont(QStringLiteral("Verdana"), 9, true));
    lblCampo001->setGeometry(12, 10, 229, 20);

    calAppuntamenti = new QCalendarWidget(this);
    calAppuntamenti->setObjectName(QStringLiteral("calAppuntamenti"));
    // The Italian locale gives Italian month and day names.
    calAppuntamenti->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    calAppuntamenti->setFirstDayOfWeek(Qt::Monday);
    calAppuntamenti->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calAppuntamenti->setGridVisible(true);
    calAppuntamenti->setFont(makeFont(QStringLiteral("Verdana"), 8));
    calAppuntamenti->setGeometry(8, 34, 237, 200);
    // Opens on today's date from the context clock.
    calAppuntamenti->setSelectedDate(ctx.clock->today());
    lblCampo001->setBuddy(calAppuntamenti);
    calAppuntamenti->setAccessibleName(QStringLiteral("Data da importare"));
    nameCalendarParts(calAppuntamenti);

    btnImportaData = new QPushButton(QStringLiteral("Importa"), this);
    btnImportaData->setObjectName(QStringLiteral("btnImportaData"));
    btnImportaData->setGeometry(24, 252, 96, 28);
    btnImportaData->setAccessibleName(QStringLiteral("Importa la data scelta"));
    btnAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    btnAnnulla->setGeometry(133, 252, 96, 28);
    btnAnnulla->setAccessibleName(QStringLiteral("Annulla: chiudi senza importare"));
    // Enter presses the button that has the focus.
    for (QPushButton* b : {btnImportaData, btnAnnulla})
        b->setFont(makeFont(QStringLiteral("Verdana"), 9, true));
    setTabOrder(calAppuntamenti, btnImportaData);
    setTabOrder(btnImportaData, btnAnnulla);
    applyHandCursor(this);

    // A double click on a day imports it, as Importa would.
    connect(calAppuntamenti, &QCalendarWidget::activated, this, &TfrmCalendario::btnImportaDataClick);
    connect(btnImportaData, &QPushButton::clicked, this, &TfrmCalendario::btnImportaDataClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmCalendario::btnAnnullaClick);
}

const QStringList& TfrmCalendario::tags()
{
    // Built once, on the first call, and kept for the life of the process.
    static const QStringList all = [] {
        QStringList out;
        // The calendar date fields of the three archives, in this order.
        for (const archives::ArchiveDefinition* archive : archives::all()) {
            // Only the tag is kept; the field is unused.
            for (const auto& [field, tag] : archive->calendarFields())
                out.append(tag);
        }
        return out;
    }();
    return all;
}

void TfrmCalendario::btnImportaDataClick()
{
    // A tag that names no date field leaves the calendar open.
    if (!tags().contains(tag())) return;
    // The date is stored before accept(), so chosenDate() returns it once the dialog closes.
    m_chosen = calAppuntamenti->selectedDate();
    accept();
}

void TfrmCalendario::btnAnnullaClick()
{
    // m_chosen stays null, so chosenDate() tells the caller that nothing was imported.
    reject();
}
