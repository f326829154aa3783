#pragma once

#include "shell/WindowKinds.h"
#include "storage/RecordLayout.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

class ArchiveFile;
class PictureButton;
class QLabel;
class QLineEdit;
class QPushButton;
class RecordBinding;
class ScreenConventions;
class Shape;

// A mandatory field of a record screen. It counts as filled when one of its
// controls holds text after trimming (edits) or is checked (radio buttons,
// check boxes); the focus goes to the first control when it is not.
struct MandatoryField {
    QStringList controls;
    QString message;
};

// What tells one record screen from another besides its controls.
struct RecordScreenSetup {
    QString screenClass; // names the screen's convention table
    const RecordLayout* layout = nullptr;
    QList<MandatoryField> mandatory; // checked in this order by Save
    QStringList keptOnClear;         // edits that clearCard leaves as they are
    QString firstField;              // the edit that clearCard gives the focus to
    QString clearControl;            // the picture that empties the digital copy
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
    // that card. Search screens and pending lists call this with a record they
    // read themselves.
    void showCard(const Record& record, qint64 position);

    virtual void cmdNuovoClick();
    void cmdSalvaClick();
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

protected:
    // The archive file the actions work on.
    virtual QString archivePath() const = 0;

    void formClose() override;

    // Wires the convention table and the record binding; call once every
    // control exists and has its geometry.
    void finishControls();

    // A toolbar picture of the container.
    PictureButton* toolButton(const char* name, const char* resource, const QString& accessibleName);
    // A background shape of the container; finishControls() stacks all of them,
    // in creation order, beneath every other control.
    Shape* addSurface(const char* name, QRect geometry, QColor top, QColor bottom = QColor(),
                      QColor border = QColor(), int radius = 0);
    // Places a field's caption at (x, y) and its edit right beneath it.
    void placeField(const QString& name, int x, int y, int width);

    void showAccessFailure();

    // One user action on the archive: opens it, lets `work` read and write,
    // closes it, then shows the information notice `work` returned, if any.
    // Any failure ends the action with the access-failure message; returns
    // false then.
    bool withArchive(const std::function<QString(ArchiveFile&)>& work);

    // The screen's convention machinery, for wiring the calendar fields.
    ScreenConventions* conventions() const { return m_conventions; }

    static constexpr int kCaptionHeight = 16;
    static constexpr int kEditHeight = 22;

private:
    bool mandatoryFieldsFilled();
    // Shows record k of an open archive.
    void showRecord(ArchiveFile& file, qint64 k);

    RecordScreenSetup m_setup;
    Record m_buffer;
    std::unique_ptr<RecordBinding> m_binding;
    ScreenConventions* m_conventions = nullptr;
    QHash<QString, QLineEdit*> m_edits;
    QHash<QString, QLabel*> m_captions;
    QList<Shape*> m_surfaces;
    QStringList m_missing;
};
