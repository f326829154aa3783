#include "AttachmentField.h"

#include "Attachments.h"
#include "shell/Services.h"
#include "storage/FieldCodec.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QLineEdit>

void AttachmentField::fail(const QString& message)
{
    m_ctx.messages->notice(m_owner, message, NoticeKind::Error);
}

void AttachmentField::browse()
{
    const std::optional<QString> chosen = m_ctx.files->openFile(m_owner, kDialogTitle, kFilter);
    if (!chosen) return;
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
    if (there.exists() || there.isSymLink()) {
        // No keeps the file that is there, which the field now names.
        if (!m_ctx.messages->question(m_owner, kOverwrite) || attachments::sameFile(*chosen, destination)) {
            m_name->setText(name);
            return;
        }
    }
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
    if (name.isEmpty()) return;
    // A card can come from an archive written by anyone: only a name of a
    // file of the attachments folder is ever opened.
    if (!attachments::isPlainFileName(name)) {
        m_ctx.messages->notice(m_owner, kNotAFileName, NoticeKind::Warning);
        return;
    }
    const QString path = attachments::folderPath(m_ctx.folder->path()) + name;
    m_ctx.misc->Open(QLatin1Char('"') + path + QLatin1Char('"'));
}

void AttachmentField::clear()
{
    m_name->clear();
}

void AttachmentField::enableOpen()
{
    m_apri->setEnabled(!field::trimmed(m_name->text()).isEmpty());
}
