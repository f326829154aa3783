/*
 * Builds the message naming a file and its folder, and asks the context's helper to open a quoted
 * path, showing that message as a warning when the helper reports failure.
 */
#include "OpenFile.h"

#include "Services.h"

#include <QDir>
#include <QFileInfo>

QString cannotOpenText(const QString& path)
{
    const QFileInfo file(path);
    return QStringLiteral("Attenzione: nessun programma installato è in grado di aprire il file \"") +
           file.fileName() + QStringLiteral("\".\n\r\n\rIl file si trova nella cartella:\n\r") +
           QDir::toNativeSeparators(file.absolutePath());
}

void openFile(AppContext& ctx, QWidget* parent, const QString& path)
{
    if (!ctx.misc->Open(QLatin1Char('"') + path + QLatin1Char('"')))
        ctx.messages->notice(parent, cannotOpenText(path), NoticeKind::Warning);
}
