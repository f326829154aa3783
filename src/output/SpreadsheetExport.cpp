#include "SpreadsheetExport.h"

#include "XlsxExport.h"
#include "shell/OpenFile.h"
#include "shell/Services.h"
#include "storage/AtomicFile.h"
#include "storage/StorageError.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QCursor>
#include <QGuiApplication>

namespace {

// The busy pointer while the file is written: the screen does not respond
// meanwhile.
struct BusyCursor {
    BusyCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Writes the whole document in place of the file. False on any failure; a
// file already there is then left as it was.
bool writeFile(const QString& path, const SheetFormat& format, const QString& worksheetName,
               const QAbstractItemModel& grid)
{
    const BusyCursor busy;
    try {
        AtomicFile file(path);
        file.begin();
        writeSpreadsheet(file, format, worksheetName, grid);
        file.commit();
    } catch (const StorageError&) {
        return false;
    }
    return true;
}

bool writeBook(const QString& path, const SheetFormat& format, const QString& worksheetName,
               const QAbstractItemModel& grid)
{
    const BusyCursor busy;
    try {
        writeWorkbook(path, format, worksheetName, grid);
    } catch (const StorageError&) {
        return false;
    }
    return true;
}

// A cell still open in its editor in a view of `grid` on the owner's screen:
// its text goes into the grid first, as it would if the user had left it.
void commitOpenEditors(QWidget* owner, const QAbstractItemModel& grid)
{
    if (!owner) return;
    for (QAbstractItemView* view : owner->findChildren<QAbstractItemView*>()) {
        if (view->model() != &grid) continue;
        QWidget* editor = view->indexWidget(view->currentIndex());
        if (!editor) continue;
        QMetaObject::invokeMethod(view, "commitData", Q_ARG(QWidget*, editor));
        QMetaObject::invokeMethod(view, "closeEditor", Q_ARG(QWidget*, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
}

using Writer = bool (*)(const QString&, const SheetFormat&, const QString&, const QAbstractItemModel&);

// The questions and messages around either writer.
void exportWith(Writer write, const QString& fileName, AppContext& ctx, QWidget* owner,
                const SheetFormat& format, const QString& worksheetName, const QAbstractItemModel& grid)
{
    commitOpenEditors(owner, grid);
    if (!ctx.messages->question(owner, exportmsg::kConfirm)) return;
    const QString path = ctx.programFile(fileName);
    if (!write(path, format, worksheetName, grid)) {
        ctx.messages->plain(owner, exportmsg::kFailure);
        return;
    }
    if (ctx.messages->question(owner, exportmsg::kDone)) openFile(ctx, owner, path);
}

} // namespace

void exportGrid(AppContext& ctx, QWidget* owner, SheetKind kind, const QString& worksheetName,
                const QAbstractItemModel& grid)
{
    const SheetFormat& format = sheetFormat(kind);
    exportWith(writeFile, format.fileName, ctx, owner, format, worksheetName, grid);
}

void exportWorkbook(AppContext& ctx, QWidget* owner, SheetKind kind, const QString& worksheetName,
                    const QAbstractItemModel& grid)
{
    const SheetFormat& format = sheetFormat(kind);
    exportWith(writeBook, workbookFileName(format), ctx, owner, format, worksheetName, grid);
}
