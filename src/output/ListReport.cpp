#include "ListReport.h"

void printListReport(AppContext&, QWidget*, const QString&, const QStringList&)
{
}
