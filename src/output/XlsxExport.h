#pragma once

#include "SpreadsheetFormat.h"

#include <QString>

class Job;
class QAbstractItemModel;

// The workbook's name beside the spreadsheet's: "Atti.xls" gives "Atti.xlsx".
QString workbookFileName(const SheetFormat& format);

// Writes the rows of `grid` (columns 1..n of `format`; column 0 holds the
// card's position) as an Office Open XML workbook of one worksheet: the same
// headers and cell texts as the spreadsheet, every cell of text type so that
// no office suite reads "0012" as a number or "=1+1" as a formula, the header
// row bold and frozen under an auto-filter, the columns as wide as the
// spreadsheet's.
//
// The workbook is put together in a scratch folder and then takes the place of
// the file at `path` whole, as AtomicFile does: on any failure a file already
// there stays as it was. Throws StorageError, and JobCancelled when `job`
// stops the writing, the file at `path` then untouched as well.
void writeWorkbook(const QString& path, const SheetFormat& format, const QString& worksheetName,
                   const QAbstractItemModel& grid, Job* job = nullptr);
