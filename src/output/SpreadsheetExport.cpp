#include "SpreadsheetExport.h"

void exportGrid(AppContext&, QWidget*, SheetKind, const QString&, const QAbstractItemModel&)
{
}
