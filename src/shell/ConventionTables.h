#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// What each screen feeds into the shared interaction rules: status-line hints
// and blanking surfaces, focus highlight, Enter chains, calendar date fields
// and digit-only fields. Controls are named by their objectName.
namespace conventions {

enum class Highlight { None, Halo, Tint };

struct CalendarField {
    QString control;
    QString tag; // the caller tag the calendar receives
};

struct ScreenTable {
    QString screen;                       // class name, e.g. "TfrmProtocollo"
    QString idleText;                     // status line at creation ("" when none)
    QList<QPair<QString, QString>> hints; // control -> hint
    QStringList blanking;                 // surfaces that empty the status line
    Highlight highlight = Highlight::None;
    QStringList highlighted;        // edits with a halo or tint
    QList<QStringList> enterChains; // Enter moves to the next name of a chain
    QList<CalendarField> calendarFields;
    QStringList digitOnly;
};

// The table of a screen class. A name with no table is a mistake and throws
// std::out_of_range; a screen that follows no table uses noTable().
const ScreenTable& tableFor(const QString& screenClass);
// The empty table, for a screen whose controls the rules leave alone.
const ScreenTable& noTable();
// The screen classes that have a table.
QStringList screensWithTables();

// The hint that every calendar date field shows.
inline const QString kCalendarHint = QStringLiteral(
    "Fai clic su questo campo e premi un tasto qualsiasi per importare una data dal calendario.");

} // namespace conventions

// The virtual key codes that the rules speak of, and the toolkit's keys.
namespace vk {
constexpr int Backspace = 8;
constexpr int Enter = 13;
constexpr int Left = 37;
constexpr int Right = 39;
constexpr int Delete = 46;
// The virtual key code of a toolkit key, or 0 for a key the rules do not name.
int fromQtKey(int qtKey);
} // namespace vk
