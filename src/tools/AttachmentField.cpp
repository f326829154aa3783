/*
 * Carries out the user actions of one attachment field. browse asks the file service for a file,
 * checks its name, makes the attachments folder, asks before replacing an existing file, copies
 * with attachments::copyReplacing and only on success writes the name into the line edit. open
 * validates the field's name and passes the folder path to openFile. Every message goes through
 * m_ctx.messages with m_owner as its parent. s_lastFolder is static, so every field shares it for
 * the whole run.
 */
#include "AttachmentField.h"

#include "Attachments.h"
#include "shell/OpenFile.h"
#include "shell/Services.h"
#include "storage/FieldCodec.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>

void AttachmentField::fail(const QString& message)
{
    m_ctx.messages->notice(m_owner, message, NoticeKind::Error);
}

void AttachmentField::browse()
{
    const std::optional<QString> chosen =
        m_ctx.files->openFile(m_owner, kDialogTitle, kFilter, startFolder());
    if (!chosen) return;
    // Remembered as soon as a file is chosen, even if attaching it fails below, so the next dialog
    // starts in that folder.
    s_lastFolder = QFileInfo(*chosen).absolutePath();
    const QString name = QFileInfo(*chosen).fileName();
    const QString stored = field::trimmed(name);
    if (!attachments::isStorableName(stored)) {
        m_ctx.messages->notice(m_owner, kNameNotStorable, NoticeKind::Warning);
        return;
    }

    const QString folder = attachments::folderPath(m_ctx.folder->path());
    if (!attachments::ensureFolder(folder)) {
        fail(kFolderNotCreated);
        return;
    }
    const QString destination = folder + stored;
    const QFileInfo there(destination);
    // exists() follows links and is false for a dangling link, so isSymLink is tested as well. Any
    // link at the destination therefore also reaches the question, and copyReplacing later refuses
    // to write through it.
    if (there.exists() || there.isSymLink()) {
        // No keeps the file that is there, which the field now names.
        if (!m_ctx.messages->question(m_owner, kOverwrite) || attachments::sameFile(*chosen, destination)) {
            m_name->setText(name);
            return;
        }
    }
    // Each outcome has its own message. The field's text changes only on Copied, so after a
    // failure it keeps its previous name.
    switch (attachments::copyReplacing(*chosen, destination)) {
    case attachments::CopyOutcome::Copied:
        m_name->setText(name);
        break;
    case attachments::CopyOutcome::SourceUnreadable:
        fail(kSourceUnreadable);
        break;
    case attachments::CopyOutcome::DestinationUnwritable:
        fail(kCopyFailed);
        break;
    }
}

void AttachmentField::open()
{
    const QString name = field::trimmed(m_name->text());
    // An empty field does nothing and shows no message.
    if (name.isEmpty()) return;
    // A card can come from an archive written by anyone: only a name of a
    // file of the attachments folder is ever opened.
    if (!attachments::isPlainFileName(name)) {
        m_ctx.messages->notice(m_owner, kNotAFileName, NoticeKind::Warning);
        return;
    }
    const QString path = attachments::folderPath(m_ctx.folder->path()) + name;
    openFile(m_ctx, m_owner, path);
}

QString AttachmentField::startFolder()
{
    // The remembered folder is checked on each call, since it may have been removed after it was
    // chosen.
    if (!s_lastFolder.isEmpty() && QFileInfo(s_lastFolder).isDir()) return s_lastFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

void AttachmentField::clear()
{
    m_name->clear();
}

void AttachmentField::enableOpen()
{
    // Uses the same field::trimmed form as open, so the button is on only when open would have a
    // name to act on.
    m_apri->setEnabled(!field::trimmed(m_name->text()).isEmpty());
}
