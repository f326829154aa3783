#pragma once

#include "Report.h"

struct AppContext;
class QWidget;

namespace report {

// Prints the built pages of `report` through the program's printer: the
// print dialog first, where the user picks the printer or cancels. False
// when the user cancels. Throws ReportError when the printer cannot print.
bool print(AppContext& ctx, QWidget* parent, const Report& report);

} // namespace report
