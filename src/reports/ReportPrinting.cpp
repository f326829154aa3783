#include "ReportPrinting.h"

#include "Templates.h"
#include "shell/Services.h"

#include <QPrinter>

namespace report {

bool print(AppContext& ctx, QWidget* parent, const Report& report)
{
    return ctx.printer->print(parent, report.name(), [&report](QPagedPaintDevice& device) {
        Report::Copies copies;
        // A printer that cannot make copies (printing to a file) gets every
        // copy as pages of its own, in the order the print dialog asked for.
        if (auto* printer = dynamic_cast<QPrinter*>(&device); printer && !printer->supportsMultipleCopies()) {
            copies.count = printer->copyCount();
            copies.collate = printer->collateCopies();
            copies.reverse = printer->pageOrder() == QPrinter::LastPageFirst;
        }
        report.paint(device, copies);
    });
}

bool printCard(AppContext& ctx, QWidget* parent, Report& sheetReport, const CardSheet& sheet,
               const std::function<QString(const QString& memo)>& valueFor)
{
    sheetReport.pages().front()->setOrientation(QPageLayout::Portrait);
    for (const CardRow& row : sheet.rows) {
        // A value is one line of its memo, even when the field holds a line
        // break: split into lines, it would stand half outside its row.
        TextObject* memo = sheetReport.findText(row.memo);
        memo->clearLines();
        if (const QString value = valueFor(row.memo); !value.isEmpty()) memo->addLine(value);
    }
    const QDateTime now = ctx.clock->now();
    sheetReport.findText(kCardFooter)->setText(cardFooterText(now));
    sheetReport.prepare(now);
    return print(ctx, parent, sheetReport);
}

} // namespace report

void printListReport(AppContext& ctx, QWidget* owner, const QString& title, const QStringList& lines)
{
    const std::unique_ptr<report::Report> frxReport = report::listTemplate();
    report::fillListReport(*frxReport, title, lines);
    frxReport->prepare(ctx.clock->now());
    report::print(ctx, owner, *frxReport);
}
