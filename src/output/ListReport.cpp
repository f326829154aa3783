/*
 * Builds a report from the list template, fills it with the title and lines, prepares it with the
 * clock's current time, then prints it.
 */
#include "ListReport.h"

#include "reports/ReportPrinting.h"
#include "reports/Templates.h"
#include "shell/Services.h"

void printListReport(AppContext& ctx, QWidget* owner, const QString& title, const QStringList& lines)
{
    const std::unique_ptr<report::Report> frxReport = report::listTemplate();
    report::fillListReport(*frxReport, title, lines);
    frxReport->prepare(ctx.clock->now());
    report::print(ctx, owner, *frxReport);
}
