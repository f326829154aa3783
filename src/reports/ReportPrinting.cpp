#include "ReportPrinting.h"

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

} // namespace report
