/*
 * Gives the backup and the restore their dialogs and messages. backUp asks for a folder, passes it
 * to write and reports the Result through message. restoreFrom asks for an archive and stops at
 * the first obstacle: another copy of the program present in the folder, a fault found by read, or
 * a declined question. Only then does it call restore. The clock is read once, after the checks,
 * so the aside folder named in the question is the one restore then uses. Every outcome reached
 * after the presence check ends in exactly one notice, except a declined question.
 */
#include "BackupActions.h"

#include "Presence.h"
#include "shell/Services.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace backup {
namespace {

// Lowercase because every message built in message() puts it after a colon.
const QString kNotDone = QStringLiteral("la copia di sicurezza non è stata fatta.");
// Ends inUse and every refusal, since none of those paths touches the data.
const QString kUnchanged = QStringLiteral("Gli archivi non sono stati modificati.");

// Shown both when the presence check in restoreFrom finds others and when restore itself reports
// InUse.
QString inUse()
{
    return QStringLiteral("Un'altra copia di Fascivo sta usando gli archivi di questa cartella: chiuderla e "
                          "riprovare. ") +
           kUnchanged;
}

} // namespace

// Each Status maps to one sentence; Failed breaks out of the switch to the generic line with
// `detail` in parentheses, and so does any value outside the enumeration.
QString message(const Result& result)
{
    switch (result.status) {
    case Status::Done:
        return QStringLiteral("Copia di sicurezza completata e verificata: %1 file salvati in\r\n%2")
            .arg(result.files)
            .arg(QDir::toNativeSeparators(result.path));
    // The final name carries only hours and minutes, so a second copy into the same folder within
    // one minute lands here; hence the advice to retry in a minute.
    case Status::Exists:
        return QStringLiteral("Nella cartella scelta esiste già il file \"%1\": ").arg(result.detail) +
               kNotDone + QStringLiteral(" Riprovare tra un minuto o scegliere un'altra cartella.");
    case Status::NoSpace:
        return QStringLiteral("Spazio esaurito nella cartella scelta: ") + kNotDone +
               QStringLiteral(" Liberare spazio o scegliere un'altra cartella.");
    case Status::Unwritable:
        return QStringLiteral("Non è possibile scrivere nella cartella scelta: ") + kNotDone +
               QStringLiteral(" Scegliere un'altra cartella.");
    case Status::SourceUnreadable:
        return QStringLiteral("Il file \"%1\" degli archivi non può essere letto: ").arg(result.detail) +
               kNotDone;
    case Status::Mismatch:
        return QStringLiteral("La copia scritta non corrisponde agli archivi e non è stata conservata: ") +
               kNotDone + QStringLiteral(" Riprovare o scegliere un'altra cartella.");
    case Status::Failed:
        break;
    }
    return QStringLiteral("Errore: ") + kNotDone + QStringLiteral(" (%1)").arg(result.detail);
}

// Fault::None gives an empty string. Unextractable gets a sentence of its own, because the archive
// itself passed its checks. Every other fault is worded into the common "not an intact copy"
// sentence.
QString refusal(Fault fault, const QString& detail)
{
    QString reason;
    switch (fault) {
    case Fault::None:
        return QString();
    case Fault::Unreadable:
        reason = QStringLiteral("il file è danneggiato o incompleto");
        break;
    case Fault::NoManifest:
        reason = QStringLiteral("manca l'elenco dei codici di controllo dei file");
        break;
    case Fault::BadManifest:
        reason = QStringLiteral("l'elenco dei codici di controllo dei file è illeggibile");
        break;
    case Fault::ForeignName:
        reason = QStringLiteral("contiene \"%1\", che non fa parte degli archivi").arg(detail);
        break;
    case Fault::NotAFile:
        reason = QStringLiteral("contiene \"%1\", che non è un file").arg(detail);
        break;
    case Fault::Duplicate:
        reason = QStringLiteral("contiene due volte \"%1\"").arg(detail);
        break;
    case Fault::Mismatch:
        reason = QStringLiteral("il file \"%1\" non corrisponde al suo codice di controllo").arg(detail);
        break;
    case Fault::Unextractable:
        return QStringLiteral("Il ripristino non è riuscito: i file della copia non possono essere scritti "
                              "nella cartella del programma (%1). ")
                   .arg(detail) +
               kUnchanged;
    }
    return QStringLiteral("Il file scelto non è una copia di sicurezza integra di Fascivo: %1. ")
               .arg(reason) +
           kUnchanged;
}

// A cancelled dialog ends here with no message. Only Done is shown as information; every other
// status is shown as an error.
void backUp(AppContext& ctx, QWidget* owner)
{
    const std::optional<QString> folder = ctx.files->chooseFolder(owner, kFolderTitle);
    if (!folder) return;
    const Result result = write(ctx.folder->path(), *folder, ctx.clock->now());
    ctx.messages->notice(owner, message(result),
                         result.status == Status::Done ? NoticeKind::Information : NoticeKind::Error);
}

// Only Restored returns true; a cancelled dialog, a declined question and every refusal or failure
// return false.
bool restoreFrom(AppContext& ctx, QWidget* owner)
{
    const std::optional<QString> chosen =
        ctx.files->openFile(owner, kArchiveTitle, kArchiveFilter,
                            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    if (!chosen) return false;
    const QString programFolder = ctx.folder->path();
    // Checked before the archive is read, so that a folder in use costs no read and no question;
    // restore checks again while holding the folder.
    if (presence::othersPresent(programFolder)) {
        ctx.messages->notice(owner, inUse(), NoticeKind::Warning);
        return false;
    }
    // Called without `extractTo`, so the archive is only checked and nothing is written.
    const Contents contents = read(*chosen);
    if (contents.fault != Fault::None) {
        ctx.messages->notice(owner, refusal(contents.fault, contents.detail), NoticeKind::Error);
        return false;
    }
    const QDateTime when = ctx.clock->now();
    const QString question =
        QStringLiteral("Ripristinare gli archivi dalla copia di sicurezza \"%1\" (%2 file)?\r\n\r\nI dati "
                       "attuali saranno spostati nella cartella \"%3\" del programma, da cui potranno essere "
                       "ripresi.")
            .arg(QFileInfo(*chosen).fileName())
            .arg(contents.checksums.size())
            .arg(asideFolderName(when));
    // A declined question ends with no message.
    if (!ctx.messages->question(owner, question)) return false;

    const RestoreResult result = restore(programFolder, *chosen, when);
    switch (result.status) {
    case RestoreStatus::Restored:
        ctx.messages->notice(owner,
                             QStringLiteral("Ripristino completato: %1 file ripristinati.\r\n\r\nI dati "
                                            "precedenti sono nella cartella:\r\n%2")
                                 .arg(result.files)
                                 .arg(QDir::toNativeSeparators(result.asideFolder)),
                             NoticeKind::Information);
        return true;
    case RestoreStatus::InUse:
        ctx.messages->notice(owner, inUse(), NoticeKind::Warning);
        return false;
    case RestoreStatus::Refused:
        ctx.messages->notice(owner, refusal(result.fault, result.detail), NoticeKind::Error);
        return false;
    case RestoreStatus::Failed:
        break;
    }
    // Failed with Unextractable reuses the refusal wording; any other failure shows restore's
    // `detail` and says the data is unchanged, as restore moves back what it moved.
    ctx.messages->notice(owner,
                         result.fault == Fault::Unextractable
                             ? refusal(result.fault, result.detail)
                             : QStringLiteral("Il ripristino non è riuscito (%1). ").arg(result.detail) +
                                   kUnchanged,
                         NoticeKind::Error);
    return false;
}

} // namespace backup
