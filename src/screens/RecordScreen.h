#pragma once

#include "CardSave.h"
#include "archives/ArchiveDefinition.h"
#include "shell/WindowKinds.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

class ArchiveFile;
class PictureButton;
class QKeySequence;
class QLabel;
class QLineEdit;
class QPushButton;
class RecordBinding;
class ScreenConventions;
class Shape;
class WindowKeys;

// A mandatory field of a record screen. It counts as filled when one of its
// controls holds text after trimming (edits) or is checked (radio buttons,
// check boxes); the focus goes to the first control when it is not.
struct MandatoryField {
    QStringList controls;
    QString message;
};

// The mandatory fields of an archive, in the order Save checks them.
QList<MandatoryField> mandatoryOf(const archives::ArchiveDefinition& archive);

class CardListScreen;
class RecordScreen;

// Opens one of the dialogs around the card: a new instance owned by the
// screen and given what it works on, shown modally, destroyed. What the
// dialog hands back, the screen shows.
using DialogOpener = std::function<void(RecordScreen& screen)>;

// What tells one record screen from another besides its controls.
struct RecordScreenSetup {
    QString screenClass; // names the screen's convention table
    const RecordLayout* layout = nullptr;
    QList<MandatoryField> mandatory; // checked in this order by Save
    QStringList keptOnClear;         // edits that clearCard leaves as they are
    QString firstField;              // the edit that clearCard and Duplicate give the focus to
    QString clearControl;            // the picture that empties the digital copy
    QString callerTag;               // tells the search and the attachments which screen opened them
    QString guideTopic;              // title of the screen's guide topic
    DialogOpener openSearch;         // the archive's search, opened with callerTag (searchOpener)
    DialogOpener openPrint;          // prints the card on screen (printOpener)
    DialogOpener openExport;         // exports the whole archive (exportOpener)
    bool duplicable = false;         // has cmdDuplica
    int editPointSize = 10;          // of the card's edits; the digital copy keeps 10
};

// A box of the toolbar and the buttons it holds, left to right.
struct ToolGroup {
    const char* box;
    QList<QWidget*> controls;
};

// The card screen of one archive: one card at a time, a toolbar to start,
// save and browse cards, the digital-copy strip and the status line. Each
// action opens the archive, does its reads and writes and closes it again.
//
// The screen builds every edit of its layout (length limited to the field
// width, captioned with the layout's label) together with the shared toolbar,
// strip and status line; a concrete screen adds its own controls, places
// everything and then calls finishControls().
class RecordScreen : public FullScreen {
    Q_OBJECT
public:
    RecordScreen(AppContext& ctx, const QString& objectName, const QString& caption, RecordScreenSetup setup);
    ~RecordScreen() override;

    PictureButton* cmdNuovo = nullptr;
    PictureButton* cmdDuplica = nullptr; // only on screens whose setup is duplicable
    PictureButton* cmdSalva = nullptr;
    PictureButton* cmdTrova = nullptr;
    PictureButton* cmdFile = nullptr;
    PictureButton* cmdStampa = nullptr;
    PictureButton* cmdPrimo = nullptr;
    PictureButton* cmdIndietro = nullptr;
    PictureButton* cmdAvanti = nullptr;
    PictureButton* cmdUltimo = nullptr;
    PictureButton* cmdEsporta = nullptr;
    PictureButton* cmdGuida = nullptr;
    PictureButton* cmdEsci = nullptr;
    QLabel* lblPosizione = nullptr;

    QLineEdit* txtCopia = nullptr;
    PictureButton* clearCopyControl = nullptr;
    QPushButton* btnSfoglia = nullptr;
    QPushButton* btnApri = nullptr;

    QLabel* lblFile01 = nullptr;
    QLabel* lblFile02 = nullptr;
    QLabel* lblFile03 = nullptr;
    QLabel* lblDesc01 = nullptr;
    QLabel* lblDesc02 = nullptr;
    QLabel* lblDesc03 = nullptr;

    Shape* shpInfo = nullptr;
    QLabel* panInfo = nullptr;

    // Puts the screen into the new-card state: edits emptied (except those the
    // setup keeps), hidden labels emptied, choices and flags cleared, no
    // position, focus on the first field.
    virtual void clearCard();
    // Shows a stored card and its 1-based position; the next Save overwrites
    // that card.
    void showCard(const Record& record, qint64 position);
    // Shows each card that `list` hands over, presenting the screen first
    // when it is hidden; a modified card on screen is saved, let go or kept
    // (mayReplaceCard) before the list reads the card picked.
    void takeCardsFrom(CardListScreen& list);
    // Shows a card handed over from elsewhere, presenting the screen first
    // when it is hidden (which starts it on a new card).
    void takeCard(const QByteArray& bytes, qint64 position);
    // The card as the controls hold it, filled by the record binding.
    Record currentCard() const;
    // The archive file the actions work on.
    virtual QString archivePath() const = 0;

    // True when the card on screen differs from what was loaded into it: the
    // stored card as shown or saved, or the new card as New or the showing of
    // the screen left it.
    bool cardModified() const;
    // Asked before anything replaces the card on screen. A modified card
    // brings up the question: Sì saves it with every check of Save, No lets it
    // go, Annulla keeps it. True when the card may be replaced.
    bool mayReplaceCard();
    // Save. True when the card is in the file.
    bool saveCard();

    virtual void cmdNuovoClick();
    void cmdSalvaClick();
    // Makes the stored card on screen the start of a new one: same data, no
    // attachments, flags unticked, no position.
    void cmdDuplicaClick();
    void cmdTrovaClick();
    void cmdStampaClick();
    void cmdEsportaClick();
    void cmdGuidaClick();
    void cmdPrimoClick();
    void cmdIndietroClick();
    void cmdAvantiClick();
    void cmdUltimoClick();
    void cmdEsciClick();
    // The attachment strip and the further-files dialog.
    void txtCopiaChange();
    void clearCopyClick();
    void btnSfogliaClick();
    void btnApriClick();
    void cmdFileClick();
    // The caller tag by which the further-files dialog knows this screen:
    // "protocollo", "atti" or "altri".
    QString attachmentsTag() const;

    // The edit of a layout field, and its caption.
    QLineEdit* edit(const QString& name) const;
    QLabel* caption(const QString& name) const;

    const RecordLayout& layout() const { return *m_setup.layout; }
    // Names that the layout or the convention table gives and the screen lacks.
    QStringList missingControls() const { return m_missing; }

    static inline const QString kEmptyArchive = QStringLiteral("L'archivio non contiene nessuna scheda.");
    static inline const QString kInserted =
        QStringLiteral("La scheda corrente è stata inserita in archivio.");
    static inline const QString kUpdated =
        QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");
    static inline const QString kInsertedNumber =
        QStringLiteral("La scheda corrente è stata inserita in archivio con il numero di protocollo %1.");
    static inline const QString kSaveChanges =
        QStringLiteral("Salvare le modifiche apportate alla scheda corrente?");
    static inline const QString kNumberTaken =
        QStringLiteral("Attenzione: il numero di protocollo %1 è già stato assegnato a un'altra scheda "
                       "dell'archivio.\n\nSalvare comunque la scheda con questo numero?");
    static inline const QString kStoredChanged = QStringLiteral(
        "Attenzione: dopo che la scheda corrente è stata caricata, la stessa scheda è stata modificata in "
        "archivio da un'altra postazione.\n\nSostituire la scheda in archivio con la scheda corrente?\n\n"
        "Sì: la scheda corrente sostituisce quella in archivio.\n"
        "No: viene mostrata la scheda in archivio e non viene salvato nulla.");
    static inline const QString kDuplicateUnsaved = QStringLiteral(
        "Attenzione: la duplicazione di una scheda può avvenire soltanto dopo che questa è stata "
        "inserita in archivio.");
    // Between the sentences: line feed, carriage return, line feed, carriage return.
    static inline const QString kDuplicated =
        QStringLiteral("E' ora possibile apportare le proprie modifiche alla scheda corrente.\n\r\n\r"
                       "Al termine premere Salva per inserire la scheda in archivio.");

protected:
    // Every showing starts a new card.
    void formShow() override;
    void formClose() override;
    // Leaving the screen is one more way of replacing the card.
    bool mayClose() override;

    // Takes the card on screen as the unmodified one.
    void markUnmodified();
    // The protocol numbering that Save applies; none for most archives.
    virtual cardsave::Numbering saveNumbering() const { return {}; }

    // Wires the convention table and the record binding; call once every
    // control exists and has its geometry.
    void finishControls();

    // A key that presses a toolbar picture.
    void addKey(const QKeySequence& sequence, PictureButton* button);

    // A toolbar picture of the container.
    PictureButton* toolButton(const char* name, const char* resource, const QString& accessibleName);
    // A background shape of the container; finishControls() stacks all of them,
    // in creation order, beneath every other control.
    Shape* addSurface(const char* name, QRect geometry, QColor top, QColor bottom = QColor(),
                      QColor border = QColor(), int radius = 0);
    // Places a field's caption at (x, y) and its edit right beneath it.
    void placeField(const QString& name, int x, int y, int width, int editHeight = kEditHeight);
    // Lays the toolbar out across the top: one white box per group, spread
    // over the container's width; lblPosizione is the position display.
    void layToolbar(const QList<ToolGroup>& groups);
    // Lays the digital-copy strip out in `strip`, a band named `name`: the
    // icon on its white square, the captioned field, the clear picture and
    // the two buttons at the right.
    void layCopyStrip(const char* name, QRect strip);

    void showAccessFailure(NoticeKind kind = NoticeKind::Error);

    // One user action on the archive: opens it, lets `work` read and write,
    // closes it, then shows the information notice `work` returned, if any.
    // Any failure ends the action with the access-failure message, in a notice
    // of kind `failureKind`; returns false then.
    bool withArchive(const std::function<QString(ArchiveFile&)>& work,
                     NoticeKind failureKind = NoticeKind::Error);

    // The screen's convention machinery, for wiring the calendar fields.
    ScreenConventions* conventions() const { return m_conventions; }

    static constexpr int kCaptionHeight = 16;
    static constexpr int kEditHeight = 22;

private:
    bool mandatoryFieldsFilled();
    void clearAttachedFiles();
    void setFlags(bool ticked);
    void focusFirstField();
    // Takes the empty new card as the unmodified one, whatever the screen shows.
    void markEmptyCard();
    // Shows record k of an open archive.
    void showRecord(ArchiveFile& file, qint64 k);

    RecordScreenSetup m_setup;
    Record m_buffer;
    Record m_unmodified; // the controls' content when the card was loaded
    QByteArray m_loaded; // the bytes stored for the card on screen; empty for a new card
    std::unique_ptr<RecordBinding> m_binding;
    ScreenConventions* m_conventions = nullptr;
    WindowKeys* m_keys = nullptr;
    QHash<QString, QLineEdit*> m_edits;
    QHash<QString, QLabel*> m_captions;
    QList<Shape*> m_surfaces;
    QStringList m_missing;
};

// Opens a card list of class T owned by `screen`, with the caller tag when it
// is not null and `args` after the owner; the card picked in it shows on the
// screen.
template <class T, class... Args> void openCardList(RecordScreen& screen, const QString& tag, Args&&... args)
{
    T list(screen.context(), &screen, std::forward<Args>(args)...);
    if (!tag.isNull()) list.setTag(tag);
    screen.takeCardsFrom(list);
    screen.context().dialogs->run(list);
}

// The archive's search of class T, opened with the screen's caller tag.
template <class T> DialogOpener searchOpener()
{
    return [](RecordScreen& screen) { openCardList<T>(screen, screen.attachmentsTag()); };
}

// The card print of class T, given the card on screen.
template <class T> DialogOpener printOpener()
{
    return [](RecordScreen& screen) {
        T dialog(screen.context(), &screen, screen.currentCard());
        screen.context().dialogs->run(dialog);
    };
}

// The export of class T, given the screen's archive file.
template <class T> DialogOpener exportOpener()
{
    return [](RecordScreen& screen) {
        T dialog(screen.context(), &screen, screen.archivePath());
        screen.context().dialogs->run(dialog);
    };
}
