#pragma once

#include "SpreadsheetFormat.h"

#include <QString>

struct AppContext;
class QAbstractItemModel;
class QWidget;

// Writes the rows of `grid` (columns 1..n; column 0 holds the card's
// position) into the archive's spreadsheet file in the program folder, with
// the confirmation question before, the error message on failure, and the
// offer to open the file after.
void exportGrid(AppContext& ctx, QWidget* owner, SheetKind kind, const QString& worksheetName,
                const QAbstractItemModel& grid);

// The same with the rows written as an Office Open XML workbook, the
// spreadsheet's name with ".xlsx".
void exportWorkbook(AppContext& ctx, QWidget* owner, SheetKind kind, const QString& worksheetName,
                    const QAbstractItemModel& grid);

// The same for a list that is no archive's: `format` names the file and
// heads the columns.
void exportGrid(AppContext& ctx, QWidget* owner, const SheetFormat& format, const QAbstractItemModel& grid);
void exportWorkbook(AppContext& ctx, QWidget* owner, const SheetFormat& format,
                    const QAbstractItemModel& grid);

namespace exportmsg {
inline const QString kConfirm = QStringLiteral(
    "L'esportazione dei dati in Excel può richiedere diversi minuti a seconda del numero di schede "
    "presenti in archivio.\r\n\r\nSi vuole esportare i dati adesso?");
inline const QString kDone = QStringLiteral(
    "Le schede in archivio sono state esportate con successo.\r\n\r\nSi vuole aprire il file di Excel?");
// Line feed before carriage return, twice.
inline const QString kFailure =
    QStringLiteral("Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
                   "Accertarsi che il file di Excel non sia già aperto.");
} // namespace exportmsg
