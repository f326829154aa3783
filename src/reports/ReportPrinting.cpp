#include "ReportPrinting.h"

#include "shell/Services.h"

namespace report {

bool print(AppContext& ctx, QWidget* parent, const Report& report)
{
    return ctx.printer->print(parent, report.name(),
                              [&report](QPagedPaintDevice& device) { report.paint(device); });
}

} // namespace report
