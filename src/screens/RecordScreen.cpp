/*
 * Builds a record screen over one archive and runs it. The constructor makes the toolbar pictures,
 * an edit with a caption for each text field whose control starts with "txt", hidden labels for
 * the other text fields, and the attachment controls. The layout helpers place these, and
 * finishControls() must then run, because m_binding stays null until it does. The card exists
 * three times: in the widgets, in m_unmodified as the baseline for change detection, and in
 * m_loaded as the stored bytes for update's conflict check. lblPosizione holds the card's
 * one-based position and is empty for a new card. Each archive action opens the file through
 * withArchive().
 */
#include "RecordScreen.h"

#include "RecordBinding.h"
#include "retrieval/CardListScreen.h"
#include "shell/Messages.h"
#include "shell/ScreenConventions.h"
#include "shell/TfrmGuida.h"
#include "shell/Widgets.h"
#include "shell/WindowKeys.h"
#include "storage/ArchiveFile.h"
#include "storage/FieldCodec.h"
#include "storage/StorageError.h"
#include "tools/AttachmentField.h"
#include "tools/TfrmAllegaCartella.h"
#include "tools/TfrmCalendario.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <utility>

namespace {

const QColor kCaptionColour(0xFF1F3F66u);

// The number in the position label. A label that holds anything else ends
// the action like a file failure does.
qint64 positionNumber(const QString& text)
{
    bool ok = false;
    const qint64 p = field::trimmed(text).toLongLong(&ok);
    if (!ok) throw StorageError(QStringLiteral("position label is not a number"));
    return p;
}

} // namespace

QList<MandatoryField> mandatoryOf(const archives::ArchiveDefinition& archive)
{
    QList<MandatoryField> fields;
    for (const archives::FieldRow* r : archive.mandatoryRows())
        fields.append({r->controls(), archives::kMandatoryStart + QString::fromUtf8(r->mandatory.missing)});
    return fields;
}

RecordScreen::RecordScreen(AppContext& ctx, const QString& objectName, const QString& caption,
                           RecordScreenSetup setup)
    : FullScreen(ctx, objectName, caption), m_setup(std::move(setup)), m_buffer(*m_setup.layout),
      m_unmodified(*m_setup.layout)
{
    formats::apply();
    QWidget* pan = container();

    cmdNuovo = toolButton("cmdNuovo", ":/icons/nuovo.svg", QStringLiteral("Nuovo: prepara una nuova scheda"));
    // cmdDuplica exists only when the setup allows duplicating; otherwise it stays null, and its
    // connect below checks for that.
    if (m_setup.duplicable)
        cmdDuplica = toolButton("cmdDuplica", ":/icons/duplica.svg",
                                QStringLiteral("Duplica: nuova scheda con i dati di quella corrente"));
    cmdSalva =
        toolButton("cmdSalva", ":/icons/salva.svg", QStringLiteral("Salva: salva la scheda in archivio"));
    cmdTrova =
        toolButton("cmdTrova", ":/icons/trova.svg", QStringLiteral("Trova: cerca una scheda in archivio"));
    cmdFile = toolButton("cmdFile", ":/icons/file.svg", QStringLiteral("Allega file alla scheda"));
    cmdStampa = toolButton("cmdStampa", ":/icons/stampa.svg", QStringLiteral("Stampa la scheda"));
    cmdPrimo = toolButton("cmdPrimo", ":/icons/primo.svg", QStringLiteral("Prima scheda"));
    cmdIndietro = toolButton("cmdIndietro", ":/icons/indietro.svg", QStringLiteral("Scheda precedente"));
    cmdAvanti = toolButton("cmdAvanti", ":/icons/avanti.svg", QStringLiteral("Scheda successiva"));
    cmdUltimo = toolButton("cmdUltimo", ":/icons/ultimo.svg", QStringLiteral("Ultima scheda"));
    cmdEsporta = toolButton("cmdEsporta", ":/icons/esporta.svg",
                            QStringLiteral("Esporta l'archivio in Microsoft Excel"));
    cmdGuida = toolButton("cmdGuida", ":/icons/guida.svg", QStringLiteral("Guida"));
    cmdEsci = toolButton("cmdEsci", ":/icons/esci.svg", QStringLiteral("Esci da questa schermata"));

    lblPosizione = new QLabel(pan);
    lblPosizione->setObjectName(QStringLiteral("lblPosizione"));
    lblPosizione->setAlignment(Qt::AlignCenter);
    lblPosizione->setFont(makeFont(QStringLiteral("Verdana"), 12, true));
    // Read out as its number; what the number is, in the description.
    lblPosizione->setAccessibleDescription(QStringLiteral("Posizione della scheda in archivio"));

    for (const FieldSpec& f : layout().fields()) {
        if (f.kind != FieldKind::Text) continue;
        // A field named like txtNome gets an edit and a caption named titNome. Any other text
        // field gets a hidden label, which RecordBinding still reads and writes like an edit.
        if (f.control.startsWith(QLatin1String("txt"))) {
            auto* e = new QLineEdit(pan);
            e->setObjectName(f.control);
            // The edit takes no more characters than the field's width in the record.
            e->setMaxLength(f.width);
            e->setFont(makeFont(QStringLiteral("Verdana"), m_setup.editPointSize, true));
            QLabel* c = captionFor(e, QStringLiteral("tit") + f.control.mid(3), f.label, pan);
            c->setFont(makeFont(QStringLiteral("Verdana"), 8, true));
            QPalette pal = c->palette();
            pal.setColor(QPalette::WindowText, kCaptionColour);
            c->setPalette(pal);
            // Kept by control name for edit(), caption() and placeField().
            m_edits.insert(f.control, e);
            m_captions.insert(f.control, c);
        } else {
            auto* l = new QLabel(pan);
            l->setObjectName(f.control);
            l->hide();
        }
    }
    // These are looked up, not made. They exist only as the hidden labels created above for layout
    // fields with these names.
    lblFile01 = pan->findChild<QLabel*>(QStringLiteral("lblFile01"));
    lblFile02 = pan->findChild<QLabel*>(QStringLiteral("lblFile02"));
    lblFile03 = pan->findChild<QLabel*>(QStringLiteral("lblFile03"));
    lblDesc01 = pan->findChild<QLabel*>(QStringLiteral("lblDesc01"));
    lblDesc02 = pan->findChild<QLabel*>(QStringLiteral("lblDesc02"));
    lblDesc03 = pan->findChild<QLabel*>(QStringLiteral("lblDesc03"));

    // The digital copy is chosen through its buttons, never typed.
    txtCopia = edit(QStringLiteral("txtCopia"));
    txtCopia->setReadOnly(true);
    txtCopia->setFont(makeFont(QStringLiteral("Verdana"), 10, true));
    QPalette grey = txtCopia->palette();
    grey.setColor(QPalette::Text, QColor(0xFF808080u));
    txtCopia->setPalette(grey);
    clearCopyControl = new PictureButton(m_setup.clearControl, QStringLiteral(":/icons/cancella.svg"),
                                         QStringLiteral("Cancella il nome della copia digitale"), pan);
    btnSfoglia = new QPushButton(QStringLiteral("Sfoglia..."), pan);
    btnSfoglia->setObjectName(QStringLiteral("btnSfoglia"));
    btnSfoglia->setAccessibleName(QStringLiteral("Sfoglia: scegli il file da allegare"));
    btnApri = new QPushButton(QStringLiteral("Apri"), pan);
    btnApri->setObjectName(QStringLiteral("btnApri"));
    btnApri->setAccessibleName(QStringLiteral("Apri il file allegato"));
    // Apri starts disabled; txtCopiaChange() decides when it may be used.
    btnApri->setEnabled(false);
    for (QPushButton* b : {btnSfoglia, btnApri}) {
        b->setFont(makeFont(QStringLiteral("Verdana"), 9, true));
        b->setAutoDefault(false);
    }

    connect(cmdNuovo, &PictureButton::clicked, this, &RecordScreen::cmdNuovoClick);
    connect(cmdSalva, &PictureButton::clicked, this, &RecordScreen::cmdSalvaClick);
    if (cmdDuplica) connect(cmdDuplica, &PictureButton::clicked, this, &RecordScreen::cmdDuplicaClick);
    connect(cmdTrova, &PictureButton::clicked, this, &RecordScreen::cmdTrovaClick);
    connect(cmdStampa, &PictureButton::clicked, this, &RecordScreen::cmdStampaClick);
    connect(cmdEsporta, &PictureButton::clicked, this, &RecordScreen::cmdEsportaClick);
    connect(cmdGuida, &PictureButton::clicked, this, &RecordScreen::cmdGuidaClick);
    connect(cmdPrimo, &PictureButton::clicked, this, &RecordScreen::cmdPrimoClick);
    connect(cmdIndietro, &PictureButton::clicked, this, &RecordScreen::cmdIndietroClick);
    connect(cmdAvanti, &PictureButton::clicked, this, &RecordScreen::cmdAvantiClick);
    connect(cmdUltimo, &PictureButton::clicked, this, &RecordScreen::cmdUltimoClick);
    connect(cmdEsci, &PictureButton::clicked, this, &RecordScreen::cmdEsciClick);
    connect(clearCopyControl, &PictureButton::clicked, this, &RecordScreen::clearCopyClick);
    // Also fires when a loaded card sets the text, so showing a card updates the state of Apri.
    connect(txtCopia, &QLineEdit::textChanged, this, &RecordScreen::txtCopiaChange);
    connect(btnSfoglia, &QPushButton::clicked, this, &RecordScreen::btnSfogliaClick);
    connect(btnApri, &QPushButton::clicked, this, &RecordScreen::btnApriClick);
    connect(cmdFile, &PictureButton::clicked, this, &RecordScreen::cmdFileClick);
    // The toolbar pictures take no focus: every action of the toolbar also
    // has a key, which presses its picture.
    const std::pair<QKeySequence, PictureButton*> keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), cmdNuovo},
        {QKeySequence(Qt::CTRL | Qt::Key_D), cmdDuplica},
        {QKeySequence(Qt::CTRL | Qt::Key_S), cmdSalva},
        {QKeySequence(Qt::CTRL | Qt::Key_F), cmdTrova},
        {QKeySequence(Qt::CTRL | Qt::Key_L), cmdFile},
        {QKeySequence(Qt::CTRL | Qt::Key_P), cmdStampa},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_PageUp), cmdPrimo},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), cmdIndietro},
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), cmdAvanti},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_PageDown), cmdUltimo},
        {QKeySequence(Qt::CTRL | Qt::Key_E), cmdEsporta},
        {QKeySequence(Qt::Key_F1), cmdGuida},
    };
    for (const auto& [sequence, button] : keys)
        addKey(sequence, button);
}

RecordScreen::~RecordScreen() = default;

void RecordScreen::addKey(const QKeySequence& sequence, PictureButton* button)
{
    // WindowKeys is created on the first key added.
    if (!m_keys) m_keys = new WindowKeys(this);
    m_keys->add(sequence, button);
}

PictureButton* RecordScreen::toolButton(const char* name, const char* resource, const QString& accessibleName)
{
    return new PictureButton(QString::fromLatin1(name), QString::fromLatin1(resource), accessibleName,
                             container());
}

Shape* RecordScreen::addSurface(const char* name, QRect geometry, QColor top, QColor bottom, QColor border,
                                int radius)
{
    auto* s = new Shape(QString::fromLatin1(name), container(), top, bottom, border, radius);
    s->setGeometry(geometry);
    // Every surface is remembered, so finishControls() can put them all behind the controls.
    m_surfaces.append(s);
    return s;
}

void RecordScreen::placeField(const QString& name, int x, int y, int width, int editHeight)
{
    // The caption sits on top and the edit two pixels below it. Both must exist for `name`,
    // because value() gives null otherwise.
    m_captions.value(name)->setGeometry(x, y, width, kCaptionHeight);
    m_edits.value(name)->setGeometry(x, y + kCaptionHeight + 2, width, editHeight);
}

void RecordScreen::layToolbar(const QList<ToolGroup>& groups)
{
    lblPosizione->setStyleSheet(
        QStringLiteral("#lblPosizione { background: #FFFFFF; border: 1px solid #9DB7CF; border-radius: 4px;"
                       " color: #1F3F66; }"));

    // The buttons of each group side by side on a white box; the boxes spread
    // evenly across the top.
    constexpr int kIcon = 44;
    constexpr int kWide = 110;
    constexpr int kPosition = 74;
    constexpr int kGap = 2;
    constexpr int kPad = 6;
    constexpr int kTop = 8;
    constexpr int kMargin = 9;
    auto widthOf = [&](QWidget* w) {
        if (w == lblPosizione) return kPosition;
        return (w == cmdFile || w == cmdStampa) ? kWide : kIcon;
    };
    QList<int> boxWidths;
    int total = 0;
    for (const ToolGroup& g : groups) {
        // A group of three icons is 2*6 + 2*2 + 3*44 = 148 pixels wide.
        int w = 2 * kPad + kGap * (static_cast<int>(g.controls.size()) - 1);
        for (QWidget* c : g.controls)
            w += widthOf(c);
        boxWidths.append(w);
        total += w;
    }
    // The width left over is shared evenly between the gaps. The first box starts at the left
    // margin and the last ends near the right one, give or take integer rounding. A single group
    // gets no spacing.
    const int between = groups.size() > 1
                            ? (kContainerWidth - 2 * kMargin - total) / (static_cast<int>(groups.size()) - 1)
                            : 0;
    int x = kMargin;
    for (int i = 0; i < groups.size(); ++i) {
        addSurface(groups[i].box, {x, kTop, boxWidths[i], kIcon + 2 * kPad}, Qt::white, QColor(0xFFEAF1F8u),
                   QColor(0xFF9DB7CFu), 6);
        int cx = x + kPad;
        for (QWidget* c : groups[i].controls) {
            // The position label is 14 pixels shorter than an icon, and 7 pixels down centres it
            // on the icons.
            if (c == lblPosizione)
                c->setGeometry(cx, kTop + kPad + 7, widthOf(c), kIcon - 14);
            else
                c->setGeometry(cx, kTop + kPad, widthOf(c), kIcon);
            cx += widthOf(c) + kGap;
        }
        x += boxWidths[i] + between;
    }
}

void RecordScreen::layCopyStrip(const char* name, QRect strip)
{
    const int cy = strip.y() + strip.height() / 2;
    addSurface(name, strip, QColor(0xFF5D8FC7u), Qt::white, QColor(0xFFB4C8DCu), 5);
    addSurface("shpCopia", {strip.x() + 8, cy - 26, 52, 52}, Qt::white, QColor(), QColor(0xFF9DB7CFu), 4);
    auto* icoCopia =
        new Picture(QStringLiteral("icoCopia"), QStringLiteral(":/icons/copia.svg"), container());
    icoCopia->setGeometry(strip.x() + 14, cy - 20, 40, 40);

    constexpr int kButton = 125;
    // Placed from the right edge leftwards: Apri 12 pixels in, Sfoglia 13 pixels before it, the
    // clear picture 46 before Sfoglia. The copy field runs from 76 pixels in to 8 pixels short of
    // the clear picture.
    const int apri = strip.right() + 1 - 12 - kButton;
    const int sfoglia = apri - 13 - kButton;
    const int clear = sfoglia - 46;
    const int field = strip.x() + 76;
    placeField(QStringLiteral("txtCopia"), field, cy - 28, clear - 8 - field);
    clearCopyControl->setGeometry(clear, cy - 10, 22, 22);
    btnSfoglia->setGeometry(sfoglia, cy - 14, kButton, 30);
    btnApri->setGeometry(apri, cy - 14, kButton, 30);
}

QLineEdit* RecordScreen::edit(const QString& name) const
{
    return m_edits.value(name);
}
QLabel* RecordScreen::caption(const QString& name) const
{
    return m_captions.value(name);
}

void RecordScreen::finishControls()
{
    shpInfo = addSurface("shpInfo", {8, 662, 979, 26}, QColor(0xFF3030DDu), QColor(), QColor(), 4);
    panInfo = new QLabel(container());
    panInfo->setObjectName(QStringLiteral("panInfo"));
    panInfo->setFont(makeFont(QStringLiteral("Tahoma"), 12));
    panInfo->setWordWrap(false);
    QPalette white = panInfo->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    panInfo->setPalette(white);
    panInfo->move(18, 665);

    // Backgrounds first in, lowest down.
    for (auto it = m_surfaces.rbegin(); it != m_surfaces.rend(); ++it)
        (*it)->lower();

    // Built only now, after every control exists, because the binding looks the controls up by
    // name just once. A control made later would be reported missing and never bound.
    m_binding = std::make_unique<RecordBinding>(layout(), this);
    m_missing = m_binding->missingControls();
    m_conventions = new ScreenConventions(this, conventions::tableFor(m_setup.screenClass), panInfo);
    m_conventions->install();
    // m_missing collects every name that the layout or the conventions expect but the screen
    // lacks.
    m_missing += m_conventions->missingControls();
    // The calendar of the date fields: a new one, owned by the screen, for
    // each opening; the field shows the date it hands back.
    m_conventions->setCalendarOpener([this](const QString& tag) -> std::optional<QDate> {
        TfrmCalendario calendar(context(), this);
        // The tag is passed only when one is given; a null tag leaves the calendar as made.
        if (!tag.isNull()) calendar.setTag(tag);
        if (context().dialogs->run(calendar) != QDialog::Accepted) return std::nullopt;
        return calendar.chosenDate();
    });
    // Sets Apri's state for the empty copy field first, and only then takes the untouched controls
    // as the baseline.
    txtCopiaChange();
    markUnmodified();
}

void RecordScreen::showAccessFailure(NoticeKind kind)
{
    context().messages->notice(this, messages::kAccessFailure, kind);
}

void RecordScreen::clearAttachedFiles()
{
    for (QLabel* l : {lblFile01, lblFile02, lblFile03, lblDesc01, lblDesc02, lblDesc03})
        l->clear();
}

void RecordScreen::setFlags(bool ticked)
{
    for (const FieldSpec& f : layout().fields()) {
        // A flag whose check box is not found is skipped.
        if (f.kind != FieldKind::Flag) continue;
        if (auto* box = findChild<QCheckBox*>(f.control)) box->setChecked(ticked);
    }
}

void RecordScreen::focusFirstField()
{
    if (QLineEdit* first = edit(m_setup.firstField)) first->setFocus(Qt::OtherFocusReason);
}

void RecordScreen::clearCard()
{
    for (auto it = m_edits.constBegin(); it != m_edits.constEnd(); ++it) {
        // Edits listed in keptOnClear keep their text through New.
        if (!m_setup.keptOnClear.contains(it.key())) it.value()->clear();
    }
    clearAttachedFiles();
    for (const FieldSpec& f : layout().fields()) {
        if (f.kind != FieldKind::Choice) continue;
        // Each choice group is gathered from its option controls and then left with nothing
        // checked.
        QList<QWidget*> group;
        for (const ChoiceOption& o : f.options)
            group.append(findChild<QWidget*>(o.control));
        selectRadio(group, nullptr);
    }
    setFlags(false);
    lblPosizione->clear();
    // The position label is cleared above, so the next save inserts a new card.
    m_loaded.clear();
    focusFirstField();
    // The cleared screen becomes the baseline, so leaving at once asks nothing.
    markUnmodified();
}

void RecordScreen::showCard(const Record& record, qint64 position)
{
    m_binding->show(record);
    // Each field shows the beginning of its text, not the end.
    for (QLineEdit* e : std::as_const(m_edits))
        e->setCursorPosition(0);
    lblPosizione->setText(QString::number(position));
    // These bytes are handed to update() later, to tell whether another copy changed the card in
    // the meantime.
    m_loaded = record.bytes();
    markUnmodified();
}

void RecordScreen::markUnmodified()
{
    // The baseline is read back from the controls, not copied from the record. It therefore holds
    // exactly what fill() will produce at comparison time, trimming and width cuts included.
    m_binding->fill(m_unmodified);
}

void RecordScreen::markEmptyCard()
{
    // The baseline becomes that of a card just cleared by New: flags "No", kept edits as they are,
    // every other field empty. The data on screen then count as changes.
    m_binding->fill(m_unmodified);
    for (int i = 0; i < layout().fieldCount(); ++i) {
        const FieldSpec& f = layout().field(i);
        if (f.kind == FieldKind::Flag)
            m_unmodified.setText(i, field::kNo);
        else if (!m_setup.keptOnClear.contains(f.control))
            m_unmodified.setText(i, QStringView());
    }
}

bool RecordScreen::cardModified() const
{
    Record current(layout());
    m_binding->fill(current);
    // The edits kept from card to card (the register's office and operator)
    // survive New and are remembered on leaving: on a card not yet stored
    // they alone are nothing to lose.
    if (field::trimmed(lblPosizione->text()).isEmpty()) {
        for (const QString& kept : m_setup.keptOnClear) {
            const int i = layout().indexOf(kept);
            // The kept fields take their baseline text, so any difference in them cannot count.
            if (i >= 0) current.setText(i, m_unmodified.text(i));
        }
    }
    return !cardsave::sameContent(layout(), current.bytes(), m_unmodified.bytes());
}

bool RecordScreen::mayReplaceCard()
{
    if (!cardModified()) return true;
    // Yes goes on only if the save succeeds. No drops the changes. Cancel keeps the card on
    // screen.
    switch (context().messages->questionWithCancel(this, kSaveChanges)) {
    case Answer::Yes:
        return saveCard();
    case Answer::No:
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}

bool RecordScreen::mayClose()
{
    // A hidden screen has nothing to lose.
    return !isVisible() || mayReplaceCard();
}

void RecordScreen::takeCardsFrom(CardListScreen& list)
{
    // A modified card on screen is saved, let go or kept first.
    list.setMayHandOver([this] { return !isVisible() || mayReplaceCard(); });
    connect(&list, &CardListScreen::cardChosen, this, &RecordScreen::takeCard);
}

void RecordScreen::takeCard(const QByteArray& bytes, qint64 position)
{
    // Shown first: a record screen that becomes visible starts a new card.
    if (!isVisible()) present();
    Record record(layout());
    record.bytes() = bytes;
    showCard(record, position);
}

Record RecordScreen::currentCard() const
{
    Record record(layout());
    m_binding->fill(record);
    return record;
}

void RecordScreen::showRecord(ArchiveFile& file, qint64 k)
{
    // m_buffer is reused from read to read; saveCard() builds a fresh record instead.
    file.readAt(k, m_buffer.bytes());
    showCard(m_buffer, file.currentIndex());
}

void RecordScreen::cmdNuovoClick()
{
    if (!mayReplaceCard()) return;
    clearCard();
}

bool RecordScreen::mandatoryFieldsFilled()
{
    // An entry counts as filled when any of its controls has a non-blank edit or a checked button.
    // The first unfilled entry warns, focuses its first control and stops the check.
    for (const MandatoryField& m : m_setup.mandatory) {
        bool filled = false;
        QWidget* first = nullptr;
        for (const QString& name : m.controls) {
            QWidget* w = findChild<QWidget*>(name);
            if (!first) first = w;
            if (auto* e = qobject_cast<QLineEdit*>(w))
                filled = filled || !field::trimmed(e->text()).isEmpty();
            else if (auto* b = qobject_cast<QAbstractButton*>(w))
                filled = filled || b->isChecked();
        }
        if (!filled) {
            context().messages->notice(this, m.message, NoticeKind::Warning);
            if (first) first->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

// The work runs with the file open and returns a message, which is shown as information once the
// file is closed; an empty message shows nothing. A StorageError from opening, the work or closing
// shows the access failure with failureKind and returns false.
bool RecordScreen::withArchive(const std::function<QString(ArchiveFile&)>& work, NoticeKind failureKind)
{
    QString message;
    try {
        ArchiveFile file;
        file.open(archivePath(), layout().recordSize());
        message = work(file);
        file.close();
    } catch (const StorageError&) {
        showAccessFailure(failureKind);
        return false;
    }
    if (!message.isEmpty()) context().messages->notice(this, message, NoticeKind::Information);
    return true;
}

void RecordScreen::cmdSalvaClick()
{
    saveCard();
}

bool RecordScreen::saveCard()
{
    if (!mandatoryFieldsFilled()) return false;
    // A fresh buffer for every card written: the bytes after each text then
    // hold zeros rather than pieces of whatever card was read last.
    Record record(layout());
    m_binding->fill(record);
    cardsave::Numbering numbering = saveNumbering();
    // A local copy: a StoredChanged answer replaces it for the next attempt, and m_loaded changes
    // only after a successful write.
    QByteArray loaded = m_loaded;
    // Read once. Empty means insert; otherwise record position - 1 is updated, because positions
    // are one-based.
    const QString position = field::trimmed(lblPosizione->text());
    // The checks run under the archive's lock; each question is asked with
    // the lock released, and the answer goes into the next attempt.
    for (;;) {
        cardsave::Result result;
        const bool reached = withArchive([&](ArchiveFile& file) {
            result = position.isEmpty()
                         ? cardsave::insert(file, record, numbering)
                         : cardsave::update(file, positionNumber(position) - 1, record, loaded, numbering);
            return QString();
        });
        // An access failure has already been reported inside withArchive.
        if (!reached) return false;
        switch (result.outcome) {
        case cardsave::Outcome::NumberTaken:
            // No leaves the card unsaved. Yes repeats the save, accepting the taken number.
            if (!context().messages->question(this, kNumberTaken.arg(result.number))) return false;
            numbering.acceptTaken = true;
            continue;
        case cardsave::Outcome::StoredChanged:
            // Yes makes the stored card the expected one, so the next attempt overwrites it unless
            // it changes again. No shows the stored card in place of the edited one.
            if (context().messages->question(this, kStoredChanged)) {
                loaded = result.stored;
                continue;
            }
            {
                Record stored(layout());
                stored.bytes() = result.stored;
                showCard(stored, positionNumber(position));
            }
            return false;
        case cardsave::Outcome::Written:
            break;
        }
        QString message = position.isEmpty() ? kInserted : kUpdated;
        if (numbering.field >= 0) {
            // Another copy saved first: the card took the next free number.
            QLineEdit* number = edit(layout().field(numbering.field).control);
            // Only when the stored number differs from the typed one is the edit updated and the
            // number named in the message.
            if (number && field::trimmed(number->text()) != result.number) {
                number->setText(result.number);
                message = kInsertedNumber.arg(result.number);
            }
        }
        // result.index is zero-based and the label one-based, so index 4 shows 5.
        lblPosizione->setText(QString::number(result.index + 1));
        // record, not the earlier bytes, because insert may have written the number it gave into
        // record.
        m_loaded = record.bytes();
        markUnmodified();
        context().messages->notice(this, message, NoticeKind::Information);
        return true;
    }
}

void RecordScreen::cmdDuplicaClick()
{
    if (field::trimmed(lblPosizione->text()).isEmpty()) {
        context().messages->notice(this, kDuplicateUnsaved, NoticeKind::Warning);
        return;
    }
    // What stays is the data; the attachments and the flags belong to the
    // stored card alone.
    txtCopia->clear();
    setFlags(false);
    clearAttachedFiles();
    lblPosizione->clear();
    m_loaded.clear();
    // The baseline is the empty card, so the copied data count as changes and leaving asks to save
    // them.
    markEmptyCard();
    // The archive is only opened, to check that it can be reached. On failure the access warning
    // shows; otherwise the first field takes the focus and kDuplicated is shown.
    withArchive(
        [this](ArchiveFile&) {
            focusFirstField();
            return kDuplicated;
        },
        NoticeKind::Warning);
}

void RecordScreen::cmdTrovaClick()
{
    // Search, print and export come from the setup; without a hook the button does nothing.
    if (m_setup.openSearch) m_setup.openSearch(*this);
}

void RecordScreen::cmdStampaClick()
{
    if (m_setup.openPrint) m_setup.openPrint(*this);
}

void RecordScreen::cmdEsportaClick()
{
    if (m_setup.openExport) m_setup.openExport(*this);
}

void RecordScreen::cmdGuidaClick()
{
    TfrmGuida::showTopic(context(), this, m_setup.guideTopic);
}

void RecordScreen::cmdPrimoClick()
{
    withArchive([this](ArchiveFile& file) {
        // An empty archive says so, and nothing is asked about the card on screen.
        if (file.count() == 0) return kEmptyArchive;
        if (mayReplaceCard()) showRecord(file, 0);
        return QString();
    });
}

void RecordScreen::cmdUltimoClick()
{
    withArchive([this](ArchiveFile& file) {
        if (file.count() == 0) return kEmptyArchive;
        // Counted after the question: the card saved on Sì may be the last one.
        if (mayReplaceCard()) showRecord(file, file.count() - 1);
        return QString();
    });
}

void RecordScreen::cmdAvantiClick()
{
    withArchive([this](ArchiveFile& file) {
        const QString label = field::trimmed(lblPosizione->text());
        // A new card counts as position 0, so Next shows the first card. From one-based position p
        // the next card is index p: position 3 gives index 3, the fourth card.
        const qint64 p = label.isEmpty() ? 0 : positionNumber(label);
        const qint64 n = file.count();
        if (n == 0) {
            // An empty archive also clears the position, so a card that showed a stored position
            // now counts as new.
            lblPosizione->clear();
            return kEmptyArchive;
        }
        // With the last card on screen nothing happens, and nothing is said.
        if (p < n && mayReplaceCard()) showRecord(file, p);
        return QString();
    });
}

void RecordScreen::cmdIndietroClick()
{
    withArchive([this](ArchiveFile& file) {
        const QString label = field::trimmed(lblPosizione->text());
        // With the first card on screen nothing happens, even on an empty archive.
        if (label == QLatin1String("1")) return QString();
        if (file.count() == 0) return kEmptyArchive;
        // A new card goes back to the first card, as Next does.
        const qint64 k = label.isEmpty() ? 0 : positionNumber(label) - 2;
        if (mayReplaceCard()) showRecord(file, k);
        return QString();
    });
}

void RecordScreen::cmdEsciClick()
{
    close();
}

void RecordScreen::formShow()
{
    // Each showing starts on a new, empty card.
    clearCard();
}

void RecordScreen::formClose()
{
    returnToLauncher();
}

void RecordScreen::txtCopiaChange()
{
    // A fresh AttachmentField over the copy field and Apri is built for each call.
    AttachmentField(context(), this, txtCopia, btnApri).enableOpen();
}

void RecordScreen::clearCopyClick()
{
    AttachmentField(context(), this, txtCopia, btnApri).clear();
}

void RecordScreen::btnSfogliaClick()
{
    AttachmentField(context(), this, txtCopia, btnApri).browse();
}

void RecordScreen::btnApriClick()
{
    AttachmentField(context(), this, txtCopia, btnApri).open();
}

QString RecordScreen::attachmentsTag() const
{
    return m_setup.callerTag;
}

void RecordScreen::cmdFileClick()
{
    // Files and descriptions in pairs, in the same order as the dialog's edits below, so index i
    // matches in both arrays and in values().
    QLabel* const labels[] = {lblFile01, lblDesc01, lblFile02, lblDesc02, lblFile03, lblDesc03};
    TfrmAllegaCartella dialog(context(), this);
    if (!attachmentsTag().isNull()) dialog.setTag(attachmentsTag());
    QLineEdit* const edits[] = {dialog.txtFile01, dialog.txtDesc01, dialog.txtFile02,
                                dialog.txtDesc02, dialog.txtFile03, dialog.txtDesc03};
    for (std::size_t i = 0; i < std::size(labels); ++i)
        edits[i]->setText(field::trimmed(labels[i]->text()));
    // When the dialog is cancelled, the labels keep their text.
    if (context().dialogs->run(dialog) != QDialog::Accepted) return;
    const TfrmAllegaCartella::Values& values = dialog.values();
    for (std::size_t i = 0; i < std::size(labels); ++i)
        labels[i]->setText(values[i]);
}
