#include "SpreadsheetExport.h"

#include "XlsxExport.h"
#include "shell/LongWork.h"
#include "shell/OpenFile.h"
#include "shell/Services.h"
#include "storage/StorageError.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>

namespace {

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

using Writer = void (*)(const QString&, const SheetFormat&, const QString&, const QAbstractItemModel&, Job*);

// The questions and messages around either writer.
void exportWith(Writer write, const QString& fileName, AppContext& ctx, QWidget* owner,
                const SheetFormat& format, const QString& worksheetName, const QAbstractItemModel& grid)
{
    commitOpenEditors(owner, grid);
    if (!ctx.messages->question(owner, exportmsg::kConfirm)) return;
    const QString path = ctx.programFile(fileName);
    // The window shows the writing's progress; stopped, it writes nothing
    // and says nothing more.
    bool written = false;
    try {
        written = runLongWork(owner, [&](Job& job) { write(path, format, worksheetName, grid, &job); });
    } catch (const StorageError&) {
        ctx.messages->plain(owner, exportmsg::kFailure);
        return;
    }
    if (!written) return;
    if (ctx.messages->question(owner, exportmsg::kDone)) openFile(ctx, owner, path);
}

} // namespace

void exportGrid(AppContext& ctx, QWidget* owner, SheetKind kind, const QString& worksheetName,
                const QAbstractItemModel& grid)
{
    const SheetFormat& format = sheetFormat(kind);
    exportWith(writeSpreadsheetFile, format.fileName, ctx, owner, format, worksheetName, grid);
}

void exportWorkbook(AppContext& ctx, QWidget* owner, SheetKind kind, const QString& worksheetName,
                    const QAbstractItemModel& grid)
{
    const SheetFormat& format = sheetFormat(kind);
    exportWith(writeWorkbook, workbookFileName(format), ctx, owner, format, worksheetName, grid);
}

void exportGrid(AppContext& ctx, QWidget* owner, const SheetFormat& format, const QAbstractItemModel& grid)
{
    exportWith(writeSpreadsheetFile, format.fileName, ctx, owner, format, format.worksheetName, grid);
}

void exportWorkbook(AppContext& ctx, QWidget* owner, const SheetFormat& format,
                    const QAbstractItemModel& grid)
{
    exportWith(writeWorkbook, workbookFileName(format), ctx, owner, format, format.worksheetName, grid);
}
