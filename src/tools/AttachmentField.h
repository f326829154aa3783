#pragma once

#include <QString>

class QAbstractButton;
class QLineEdit;
class QWidget;
struct AppContext;

// One file-name field of the attachments, with its Apri button: the digital
// copy of a card screen, or one of the three slots of the further-files
// dialog. The same four actions serve all of them.
class AttachmentField final {
public:
    AttachmentField(AppContext& ctx, QWidget* owner, QLineEdit* name, QAbstractButton* apri)
        : m_ctx(ctx), m_owner(owner), m_name(name), m_apri(apri)
    {
    }

    // Sfoglia: the user picks a file anywhere on the disk; it is copied into
    // the attachments folder under its own name and the field names it. When
    // the file cannot be attached the user is told so and the field keeps the
    // name it had.
    void browse();
    // Apri: hands the named file of the attachments folder to the desktop.
    void open();
    // Where the file dialog opens: the folder of the last file chosen while
    // the program runs, else the user's documents folder (else the home
    // folder), never the program folder with its archives.
    static QString startFolder();
    // Empties the field; the file stays in the folder.
    void clear();
    // Apri is on exactly while the field names a file.
    void enableOpen();

    static inline const QString kDialogTitle = QStringLiteral("Selezionare il file da allegare:");
    static inline const QString kFilter = QStringLiteral("Tutti i file (*)");
    static inline const QString kOverwrite = QStringLiteral(
        "Attenzione: nella cartella dei documenti allegati è presente un file con lo stesso nome.\r\n\r\n"
        "Si vuole sovrascrivere il file esistente?");
    static inline const QString kFolderNotCreated = QStringLiteral(
        "Attenzione: non è stato possibile creare la cartella dei documenti allegati.\r\n\r\n"
        "Il file non è stato allegato. Accertarsi di possedere i privilegi di scrittura nella cartella "
        "di installazione del programma.");
    static inline const QString kSourceUnreadable =
        QStringLiteral("Attenzione: non è stato possibile leggere il file selezionato.\r\n\r\n"
                       "Il file non è stato allegato.");
    static inline const QString kCopyFailed = QStringLiteral(
        "Attenzione: non è stato possibile copiare il file nella cartella dei documenti allegati.\r\n\r\n"
        "Il file non è stato allegato. Accertarsi di possedere i privilegi di scrittura nella cartella "
        "di installazione del programma.");
    static inline const QString kNameNotStorable = QStringLiteral(
        "Attenzione: il nome del file selezionato non può essere memorizzato nella scheda, perché è "
        "troppo lungo o contiene caratteri non ammessi.\r\n\r\n"
        "Rinominare il file e selezionarlo di nuovo.");
    static inline const QString kNotAFileName = QStringLiteral(
        "Attenzione: il nome del file allegato non è valido: deve indicare un file della cartella dei "
        "documenti allegati.\r\n\r\n"
        "Il file non viene aperto.");

private:
    void fail(const QString& message);

    static inline QString s_lastFolder;

    AppContext& m_ctx;
    QWidget* m_owner;
    QLineEdit* m_name;
    QAbstractButton* m_apri;
};
