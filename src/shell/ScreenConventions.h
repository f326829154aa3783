#pragma once

#include "ConventionTables.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QWidget;

// Carries out the shared interaction rules on one screen, from the screen's
// table: status-line hints and blanking, focus halo or background tint, Enter
// chains, calendar date fields, digit-only fields, the hand cursor, and
// accessible descriptions taken from the hints.
class ScreenConventions final : public QObject {
    Q_OBJECT
public:
    // Opens the calendar for a date field with the field's caller tag and
    // returns the date chosen, or nothing when the calendar was closed without
    // one; the field then shows the date. The screen that owns the date fields
    // supplies the calendar: without an opener a key in a date field opens
    // nothing.
    using CalendarOpener = std::function<std::optional<QDate>(const QString& tag)>;

    ScreenConventions(QWidget* window, const conventions::ScreenTable& table, QLabel* panInfo = nullptr);

    void setCalendarOpener(CalendarOpener opener) { m_openCalendar = std::move(opener); }

    // Wires every control the table names; call once all controls exist.
    void install();
    // The names the table gives that the screen does not have: a table out of
    // step with its screen, which the tests of every screen look for.
    const QStringList& missingControls() const { return m_missing; }

    const conventions::ScreenTable& table() const { return m_table; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* find(const QString& name) const;
    void setStatus(const QString& text);
    bool handleKey(QWidget* widget, class QKeyEvent* event);
    void installHalo(QWidget* edit);

    QWidget* m_window;
    const conventions::ScreenTable& m_table;
    QPointer<QLabel> m_panInfo;
    CalendarOpener m_openCalendar;
    QStringList m_missing;

    QHash<QObject*, QString> m_hints;
    QHash<QObject*, bool> m_blanking;
    QHash<QObject*, QWidget*> m_halos;
    QHash<QObject*, QWidget*> m_enterTargets;
    QHash<QObject*, QString> m_calendarTags;
    QHash<QObject*, bool> m_digitOnly;
};

// Shows the hand cursor over every control that acts on a click.
void applyHandCursor(QWidget* root);

// Controls under `root` that assistive technology could not name: edits,
// buttons, check boxes and radio buttons without an accessible name or text.
QStringList unnamedControls(QWidget* root);
