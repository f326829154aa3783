#pragma once

#include "Backup.h"

#include <QString>

struct AppContext;
class QWidget;

// The backup copy and the restore as the launcher offers them: the folder or
// the archive is chosen through the file dialog, every outcome is told in a
// message, and a restore runs only after a question.
namespace backup {

inline const QString kFolderTitle = QStringLiteral(" Scegli la cartella della copia di sicurezza");
inline const QString kArchiveTitle = QStringLiteral(" Scegli la copia di sicurezza da ripristinare");
inline const QString kArchiveFilter =
    QStringLiteral("Copie di sicurezza di Fascivo (Fascivo-*.zip);;Tutti i file (*)");

// Asks for the destination folder and writes the copy there.
void backUp(AppContext& ctx, QWidget* owner);
// Asks for the archive, checks it, asks for confirmation and restores it.
// True when the data was replaced.
bool restoreFrom(AppContext& ctx, QWidget* owner);

// The message for the outcome of a copy, and for a refused archive.
QString message(const Result& result);
QString refusal(Fault fault, const QString& detail);

} // namespace backup
