#pragma once

#include "Report.h"

#include <QString>
#include <QStringList>

#include <functional>

struct AppContext;
class QWidget;

// Everything that goes to the printer passes here: a built report, a card
// sheet, the list of a list screen.
namespace report {

struct CardSheet;

// Prints the built pages of `report` through the program's printer: the
// print dialog first, where the user picks the printer or cancels. False
// when the user cancels. Throws ReportError when the printer cannot print.
bool print(AppContext& ctx, QWidget* parent, const Report& report);

// Fills `sheetReport`, the template of `sheet`, with one value per row (from
// `valueFor`, given the row's memo) and the footer, builds its page in
// portrait and prints it, as print() does.
bool printCard(AppContext& ctx, QWidget* parent, Report& sheetReport, const CardSheet& sheet,
               const std::function<QString(const QString& memo)>& valueFor);

} // namespace report

// Prints the lines of a list screen, in list order, under `title`: A4
// landscape, title bar on the first page, the lines running over as many
// pages as they need, the footer with the date after the last line.
void printListReport(AppContext& ctx, QWidget* owner, const QString& title, const QStringList& lines);
