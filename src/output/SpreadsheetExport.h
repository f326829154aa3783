#pragma once

#include <QString>

struct AppContext;
class QAbstractItemModel;
class QWidget;

// The three spreadsheet formats, one per archive.
enum class SheetKind { Register, Deeds, Documents };

// Writes the rows of `grid` (columns 1..n; column 0 holds the card's
// position) into the archive's spreadsheet file in the program folder, with
// the confirmation question before, the error message on failure, and the
// offer to open the file after.
void exportGrid(AppContext& ctx, QWidget* owner, SheetKind kind, const QString& worksheetName,
                const QAbstractItemModel& grid);
