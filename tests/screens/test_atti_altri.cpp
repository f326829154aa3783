/*
 * Drives the atti and altri record screens through the launcher with Qt Test, checking what each
 * Save, Duplicate, New and browse leaves in the archive file, byte by byte, against cards built by
 * the record format of tests/support. Each data-driven test fetches a key and builds a Session,
 * which either writes an archive of numbered cards or removes the file, creates the screens and
 * clicks the launcher tile. The test then acts through widgets found by object name and reads back
 * messages, opened dialogs and file bytes from the session's TestEnvironment. A few tests build
 * their own environment to check hints, status-line blanking and toolbar dialogs across the
 * protocol screen too. Cards are filled by value(k, i), so every stored field can be predicted
 * from its card number and field index.
 */
#include "support/RecordFormat.h"
#include "support/TestSupport.h"

#include "archives/ArchiveDefinition.h"
#include "screens/TfrmAltri.h"
#include "screens/TfrmAtti.h"
#include "screens/TfrmMenuProtocollo.h"
#include "screens/TfrmProtocollo.h"
#include "shell/Messages.h"
#include "shell/ScreenConventions.h"
#include "shell/TfrmAvvio.h"
#include "shell/Widgets.h"
#include "tools/TfrmCodFisc.h"
#include "tools/TfrmPartitaIva.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

namespace {

// The two archives as their files hold them come from the record format of
// tests/support, not from the program's layout tables; the rest is what the
// screens show of them.
using recordformat::Field;

// What a test needs to know of one archive: how its file is laid out and where its screen puts
// each field. deeds() and documents() each build one instance once and return it by reference, so
// a Session can hold a reference to it.
struct Archive {
    QString key; // the caller tag, also the name of each test row
    // Picks the record layout in recordformat calls such as stored, cardAt and Card.
    recordformat::Archive format;
    // Name of the archive file inside the test environment, handed to env.write, env.read and
    // env.file.
    QString fileName;
    // Bytes of one card. Zero-based card k starts at k * size, so an archive of nine cards is 9 *
    // size bytes long.
    int size;
    QString flag;         // the check box of the flag field
    QString firstField;   // focused after clearing and Duplicate
    QList<Field> fields;  // in record order
    QStringList calendar; // calendar date fields
    // Object names in the order Tab reaches them from firstField, counting only visible widgets
    // that take tab focus. screenStructure compares the whole list.
    QStringList tabOrder;
    QString tile; // the launcher tile that opens the screen
};

// A function-local static, built on first use, so the layout lookup runs once and the returned
// reference stays valid for the whole run.
const Archive& deeds()
{
    static const Archive a{
        QStringLiteral("atti"),
        recordformat::Archive::Deeds,
        QStringLiteral("Atti.pro"),
        recordformat::layout(recordformat::Archive::Deeds).size,
        QStringLiteral("chkDaRegistrare"),
        QStringLiteral("txtAtto"),
        recordformat::layout(recordformat::Archive::Deeds).fields,
        {"txtDataSti", "txtDataReg", "txtDataSca"},
        {"txtAtto",         "txtTipologia", "txtLuogo",    "txtDataSti",    "txtUfficio",     "txtDataReg",
         "txtCodice",       "txtDurata",    "txtDataSca",  "txtOggetto",    "txtPrimo",       "txtDataNasc01",
         "txtLuogoNasc01",  "txtCodFisc01", "txtSecondo",  "txtDataNasc02", "txtLuogoNasc02", "txtCodFisc02",
         "txtSoggetti",     "txtImporto",   "txtCauzione", "txtModalita",   "txtPagine",      "txtAllegati",
         "chkDaRegistrare", "txtNote",      "txtCopia",    "btnSfoglia",    "btnApri"},
        QStringLiteral("btnAtti"),
    };
    return a;
}

// Same shape as deeds(), with two calendar fields. Its tab order also ends with the flag, the
// notes, the digital copy and the two file buttons.
const Archive& documents()
{
    static const Archive a{
        QStringLiteral("altri"),
        recordformat::Archive::Documents,
        QStringLiteral("Altri_Documenti.pro"),
        recordformat::layout(recordformat::Archive::Documents).size,
        QStringLiteral("chkDaCompletare"),
        QStringLiteral("txtDocumento"),
        recordformat::layout(recordformat::Archive::Documents).fields,
        {"txtDataPro", "txtDataDes"},
        {"txtDocumento",       "txtProtocollo",   "txtProduttore", "txtIndirizzoPro", "txtDataPro",
         "txtDestinatario",    "txtIndirizzoDes", "txtDataDes",    "txtOggetto",      "txtTipo",
         "txtClassificazione", "txtFascicolo",    "txtFormato",    "txtPagine",       "txtAllegati",
         "txtRiferimenti",     "txtLivello",      "txtSoftware",   "txtLuogo",        "txtSoggetti",
         "chkDaCompletare",    "txtNote",         "txtCopia",      "btnSfoglia",      "btnApri"},
        QStringLiteral("btnAltri"),
    };
    return a;
}

// Any key other than atti falls through to documents, so an unknown key runs the altri checks
// instead of failing.
const Archive& archive(const QString& key)
{
    return key == QLatin1String("atti") ? deeds() : documents();
}

// Fields are told apart only by the prefix of their control name. chk marks the flag check box,
// lbl a hidden label, and anything else is a line edit. The duplicate tests treat hidden labels as
// attachment fields.
bool isFlag(const Field& f)
{
    return QLatin1String(f.control).startsWith(QLatin1String("chk"));
}
bool isHidden(const Field& f)
{
    return QLatin1String(f.control).startsWith(QLatin1String("lbl"));
}

// The stored text of a field: the bytes its length byte counts.
QByteArray stored(const QByteArray& file, const Archive& a, int record, const char* control)
{
    // Reads field control of zero-based card record out of the whole file. Comparing these texts
    // instead of raw records means bytes past the counted length never enter a comparison.
    return recordformat::stored(file, a.format, record, QLatin1String(control));
}

// A value that fits every text field: card k, field i.
QByteArray value(int k, int i)
{
    // For example, value(7, 3) is 7-3. Because the card and the field both show in the text, a
    // failing check tells which card the screen holds and which field landed where.
    return QByteArray::number(k) + '-' + QByteArray::number(i);
}

// Card k of a test archive, every text field filled, the flag as given
// (raw bytes, so that damaged flags can be stored too).
QByteArray card(const Archive& a, int k, const QByteArray& flag)
{
    // Fields are set by index in the order of a.fields, so index i here and in value(k, i) name
    // the same field.
    recordformat::Card c(a.format);
    for (int i = 0; i < a.fields.size(); ++i)
        c.setRaw(i, isFlag(a.fields[i]) ? flag : value(k, i));
    return c.bytes();
}

// The two bytes are given with an explicit length so that both are kept. flagHoldingNeitherLiteral
// shows this is the stored form the screens read as ticked.
const QByteArray kYesBytes("S\xEC", 2);

// The program, with the archive's screen opened from the launcher.
struct Session {
    // existingCards of -1 means no archive at all. 0 writes an empty file. n writes cards 1 to n,
    // where odd cards (k % 2 == 1) get the ticked bytes and even cards get No. So in Session(key,
    // 3), cards 1 and 3 show ticked and card 2 shows unticked.
    explicit Session(const QString& key, int existingCards = -1) : a(archive(key))
    {
        if (existingCards >= 0) {
            QByteArray file;
            for (int k = 1; k <= existingCards; ++k)
                file += card(a, k, k % 2 ? kYesBytes : QByteArray("No"));
            env.write(a.fileName, file);
        }
        // The screens are created only after the file is written, so the start-up read sees the
        // cards just stored.
        s = &env.createScreens();
        // Start-up reads the archives and so creates them.
        if (existingCards < 0) QFile::remove(env.file(a.fileName));
        // Shows the launcher so that open() can click its tile as a user would.
        s->frmAvvio->present();
        open();
    }

    // Clicks the tile and keeps the screen pointer. newAndReturnShowAnEmptyCard calls it again
    // after leaving the screen, to come back to it.
    void open()
    {
        s->frmAvvio->findChild<PictureButton*>(a.tile)->click();
        // Both screens are used through their common RecordScreen base, so each test body works
        // for either key.
        screen = a.key == QLatin1String("atti") ? static_cast<RecordScreen*>(s->frmAtti)
                                                : static_cast<RecordScreen*>(s->frmAltri);
    }

    // Reads the whole file as it is at the moment of the call, so each call sees what the last
    // Save wrote.
    QByteArray bytes() const { return env.read(a.fileName); }
    bool fileExists() const { return QFile::exists(env.file(a.fileName)); }
    // These lookups by object name return null when no child of that type has the name.
    // screenStructure checks for that with QVERIFY before using the edit.
    QLineEdit* edit(const QString& name) const { return screen->findChild<QLineEdit*>(name); }
    QLabel* label(const QString& name) const { return screen->findChild<QLabel*>(name); }
    QCheckBox* flag() const { return screen->findChild<QCheckBox*>(a.flag); }
    // The button is looked up as a PictureButton, so a name that isn't one yields null.
    void click(const char* button) const
    {
        screen->findChild<PictureButton*>(QLatin1String(button))->click();
    }
    // Returns an empty string when nothing on the screen holds focus, so QCOMPARE shows a readable
    // mismatch.
    QString focused() const
    {
        return screen->focusWidget() ? screen->focusWidget()->objectName() : QString();
    }
    // The position label shows the one-based card number, and is empty for a card that is not
    // stored yet.
    QString position() const { return screen->lblPosizione->text(); }

    // The text a field's control shows.
    QString shown(const Field& f) const
    {
        // Hidden attachment fields are labels and the rest are line edits. Flag fields must not be
        // passed, because neither lookup finds a check box.
        if (isHidden(f)) return label(QLatin1String(f.control))->text();
        return edit(QLatin1String(f.control))->text();
    }

    // Shows stored card `position` as a search screen hands it over.
    void pick(int position)
    {
        // The record takes the program's layout for the screen, but its bytes come whole from the
        // file as recordformat cuts them. cardAt counts from zero, hence position - 1.
        Record r(a.key == QLatin1String("atti") ? layouts::deeds() : layouts::documents());
        r.bytes() = recordformat::cardAt(bytes(), a.format, position - 1).bytes();
        // showCard gets the one-based position, which lblPosizione then shows.
        screen->showCard(r, position);
    }

    // Holds the archive folder and records the messages and dialogs shown. The screens are created
    // through env.createScreens().
    TestEnvironment env;
    // Refers to one of the function-local statics, so it never dangles.
    const Archive& a;
    Screens* s = nullptr;
    RecordScreen* screen = nullptr;
};

// Shared body of the _data slots: two rows named atti and altri. The key column is what the tests
// fetch and pass to Session or archive().
void addArchiveRows()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("atti") << QStringLiteral("atti");
    QTest::newRow("altri") << QStringLiteral("altri");
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data runs first and
// supplies the rows. Slots without one run once.
class TestAttiAltri final : public QObject {
    Q_OBJECT
private slots:
    void screenStructure_data() { addArchiveRows(); }
    void screenStructure();
    void backgroundTint_data() { addArchiveRows(); }
    void backgroundTint();

    void insertIntoMissingFileThenUpdate_data() { addArchiveRows(); }
    void insertIntoMissingFileThenUpdate();
    void updateSeventhOfNine_data() { addArchiveRows(); }
    void updateSeventhOfNine();
    void duplicateThenSave_data() { addArchiveRows(); }
    void duplicateThenSave();
    // These two run on a single archive chosen in their body and take no rows.
    void duplicateNeedsAStoredCard();
    void duplicateOnReadOnlyArchive();
    void flagHoldingNeitherLiteral_data() { addArchiveRows(); }
    void flagHoldingNeitherLiteral();
    void newAndReturnShowAnEmptyCard_data() { addArchiveRows(); }
    void newAndReturnShowAnEmptyCard();

    // These run on the deeds only, or build their own rows over several screens.
    void statusLineOfTheDeeds();
    void enterChains_data();
    void enterChains();
    void hintsOfTheRecordScreens_data();
    void hintsOfTheRecordScreens();
    void blankingSurfacesOfTheRecordScreens_data();
    void blankingSurfacesOfTheRecordScreens();

    void taxCodeButtons_data();
    void taxCodeButtons();
    void taxCodesUpperCased();

    void toolbarDialogs_data();
    void toolbarDialogs();
    void browsingByKeys_data() { addArchiveRows(); }
    void browsingByKeys();
    void duplicatedCardCountsAsChanged();
};

void TestAttiAltri::screenStructure()
{
    QFETCH(QString, key);
    Session t(key);
    RecordScreen* p = t.screen;
    // missingControls lists the controls the screen should have but lacks. The names are joined
    // into the failure message.
    QVERIFY2(p->missingControls().isEmpty(), qPrintable(p->missingControls().join(QLatin1Char(' '))));
    QVERIFY(p->isVisible());
    QCOMPARE(p->panInfo->text(), QStringLiteral("Pronto per archiviare una nuova scheda..."));
    QCOMPARE(p->windowTitle(), key == QLatin1String("atti") ? QStringLiteral(" Fascivo - Atti e Scritture")
                                                            : QStringLiteral(" Fascivo - Altri Documenti"));
    // Every widget needs an object name, because both the tests and the hints find controls by
    // name.
    QVERIFY2(unnamedControls(p).isEmpty(), qPrintable(unnamedControls(p).join(QLatin1Char(' '))));

    // Every edit takes no more than its field holds, and is named by its caption.
    for (const Field& f : t.a.fields) {
        // Flags and hidden labels have no line edit to check. A hidden label must also not be
        // visible.
        if (isFlag(f) || isHidden(f)) {
            if (isHidden(f)) QVERIFY2(!t.label(QLatin1String(f.control))->isVisible(), f.control);
            continue;
        }
        QLineEdit* e = t.edit(QLatin1String(f.control));
        QVERIFY2(e, f.control);
        // maxLength must equal the field width, so the edit cannot take more than the record
        // holds.
        QCOMPARE(e->maxLength(), f.width);
        QVERIFY2(!e->accessibleName().isEmpty(), f.control);
        // The edit must lie at least partly inside the container's rect. This catches a control
        // placed off the card.
        QVERIFY2(e->geometry().intersects(p->container()->rect()), f.control);
        // Only the calendar date fields and the digital copy path are read-only. Every other edit
        // takes typing.
        const bool readOnly =
            t.a.calendar.contains(QLatin1String(f.control)) || f.control == QByteArrayLiteral("txtCopia");
        QCOMPARE(e->isReadOnly(), readOnly);
    }
    // Alignment is masked with AlignHCenter, because vertical alignment bits may be set as well.
    for (const QString& name : t.a.calendar)
        QCOMPARE(t.edit(name)->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    QCOMPARE(t.flag()->text(), key == QLatin1String("atti") ? QStringLiteral("Da registrare")
                                                            : QStringLiteral("Da completare"));
    // An empty card has no attachment, so the open button starts disabled.
    QVERIFY(!p->btnApri->isEnabled());

    // No two controls of the card overlap.
    QList<QWidget*> controls;
    // Only direct, visible children that are edits or buttons are compared. Backgrounds and hidden
    // labels may overlap them.
    for (QWidget* w : p->container()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->isVisible() && (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w)))
            controls.append(w);
    }
    // Each pair is checked once, because j starts past i.
    for (int i = 0; i < controls.size(); ++i) {
        for (int j = i + 1; j < controls.size(); ++j)
            QVERIFY2(!controls[i]->geometry().intersects(controls[j]->geometry()),
                     qPrintable(controls[i]->objectName() + QLatin1Char('/') + controls[j]->objectName()));
    }

    // Tab visits the card in the order of its fields.
    QStringList order;
    // Walks nextInFocusChain from the first field until it comes back round. The cap of 100 names
    // ends the walk if the chain never returns to the start.
    QWidget* first = t.edit(t.a.firstField);
    QWidget* w = first;
    do {
        // Widgets that take focus only by click, or that are hidden, are left out, as Tab would
        // skip them.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(p)) order.append(w->objectName());
        w = w->nextInFocusChain();
    } while (w != first && order.size() < 100);
    QCOMPARE(order, t.a.tabOrder);

    // Enter from the notes reaches the digital copy.
    QTest::keyClick(t.edit(QStringLiteral("txtNote")), Qt::Key_Return);
    QCOMPARE(t.focused(), QStringLiteral("txtCopia"));
    // On the deeds, Enter from the place field moves to the first calendar date. enterChains
    // checks every chain.
    if (key == QLatin1String("atti")) {
        QTest::keyClick(t.edit(QStringLiteral("txtLuogo")), Qt::Key_Return);
        QCOMPARE(t.focused(), QStringLiteral("txtDataSti"));
        // Dates of birth are typed by hand.
        QTest::keyClicks(t.edit(QStringLiteral("txtDataNasc01")), QStringLiteral("1/2/1980"));
        QCOMPARE(t.edit(QStringLiteral("txtDataNasc01"))->text(), QStringLiteral("1/2/1980"));
    }
}

void TestAttiAltri::backgroundTint()
{
    QFETCH(QString, key);
    Session t(key);
    RecordScreen* p = t.screen;
    // The window is activated and the focus checked before the grab, so the focused edit is
    // painted with its focus colour.
    p->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(p));
    // tabOrder[1] is the second field, txtTipologia or txtProtocollo, which is an ordinary
    // editable field.
    QLineEdit* focused = t.edit(t.a.tabOrder[1]);
    focused->setFocus(Qt::OtherFocusReason);
    QVERIFY(focused->hasFocus());

    // One grab of the container is sampled for every edit: the centre gives the fill, and the left
    // edge at mid-height gives the border.
    const QImage image = p->container()->grab().toImage();
    auto inside = [&](QLineEdit* e) { return image.pixelColor(e->geometry().center()); };
    auto border = [&](QLineEdit* e) {
        return image.pixelColor(e->geometry().left(), e->geometry().center().y());
    };
    const QColor aliceBlue(0xF0, 0xF8, 0xFF), yellow(0xFF, 0xFF, 0x00), skyBlue(0x87, 0xCE, 0xEB);
    for (const Field& f : t.a.fields) {
        if (isFlag(f) || isHidden(f)) continue;
        QLineEdit* e = t.edit(QLatin1String(f.control));
        // The digital copy edit has a tint of its own. The test only asserts it is neither the
        // normal fill nor the focus fill.
        if (e == p->txtCopia) {
            QVERIFY(inside(e) != aliceBlue && inside(e) != yellow);
            continue;
        }
        // The focused edit must be yellow and every other edit alice blue, each with a sky blue
        // border.
        QCOMPARE(inside(e), e == focused ? yellow : aliceBlue);
        QCOMPARE(border(e), skyBlue);
    }
}

void TestAttiAltri::insertIntoMissingFileThenUpdate()
{
    QFETCH(QString, key);
    Session t(key);
    // A Session without a card count removes the file, so this Save must create it.
    QVERIFY(!t.fileExists());

    // Every field filled: the first one typed with blanks and an accent, the
    // subject to its full width, the rest as the calendar, the strip and the
    // attachments dialog fill them.
    recordformat::Card expected(t.a.format);
    for (int i = 0; i < t.a.fields.size(); ++i) {
        const Field& f = t.a.fields[i];
        const QString name = QLatin1String(f.control);
        // Clicking the unticked flag ticks it, so the expected card holds the ticked bytes.
        if (isFlag(f)) {
            t.flag()->click();
            expected.setRaw(i, kYesBytes);
        } else if (i == 0) {
            typeText(t.edit(name), QStringLiteral("  Contratto città  "));
            expected.setRaw(i, "Contratto citt\xE0");
        } else if (name == QLatin1String("txtOggetto")) {
            const QByteArray full = QByteArray(f.width - 1, 'o') + 'z';
            t.edit(name)->setText(QString::fromLatin1(full + "oltre"));
            expected.setRaw(i, full);
        } else if (isHidden(f)) {
            t.label(name)->setText(QString::fromLatin1(value(1, i)));
            expected.setRaw(i, value(1, i));
        } else {
            t.edit(name)->setText(QString::fromLatin1(value(1, i)));
            expected.setRaw(i, value(1, i));
        }
    }
    QVERIFY(t.flag()->isChecked());
    t.click("cmdSalva");
    // Exactly one message, the insert notice, is shown, and it is shown as information.
    QCOMPARE(t.env.messages.texts(), QStringList{RecordScreen::kInserted});
    QCOMPARE(t.env.messages.shown[0].kind, NoticeKind::Information);
    QCOMPARE(t.position(), QStringLiteral("1"));
    QByteArray file = t.bytes();
    // The file is exactly one card long: the insert appended a single record.
    QCOMPARE(file.size(), t.a.size);
    for (const Field& f : t.a.fields)
        QCOMPARE(stored(file, t.a, 0, f.control), stored(expected.bytes(), t.a, 0, f.control));
    // In the raw bytes, the length byte 0x0F counts the 15 characters of Contratto città, with the
    // blanks on both sides gone.
    QCOMPARE(file.mid(t.a.fields[0].offset, 16), QByteArray("\x0F"
                                                            "Contratto citt\xE0"));
    // What the user typed stays on screen as typed.
    QCOMPARE(t.edit(t.a.firstField)->text(), QStringLiteral("  Contratto città  "));

    // A second Save overwrites the same card.
    t.env.messages.shown.clear();
    // A second Save after changing the notes and the flag must report an update and keep the file
    // one card long.
    t.edit(QStringLiteral("txtNote"))->setText(QStringLiteral("Seconda stesura"));
    // Clicking the ticked flag unticks it, so No is stored.
    t.flag()->click();
    t.click("cmdSalva");
    QCOMPARE(t.env.messages.texts(), QStringList{RecordScreen::kUpdated});
    QCOMPARE(t.env.messages.shown[0].kind, NoticeKind::Information);
    QCOMPARE(t.position(), QStringLiteral("1"));
    file = t.bytes();
    QCOMPARE(file.size(), t.a.size);
    QCOMPARE(stored(file, t.a, 0, "txtNote"), QByteArray("Seconda stesura"));
    QCOMPARE(stored(file, t.a, 0, qPrintable(t.a.flag)), QByteArray("No"));
    // A field that wasn't touched keeps the value of the first save.
    QCOMPARE(stored(file, t.a, 0, "txtOggetto"), stored(expected.bytes(), t.a, 0, "txtOggetto"));
}

void TestAttiAltri::updateSeventhOfNine()
{
    QFETCH(QString, key);
    // Nine cards. Card 7 is odd, so its flag starts ticked.
    Session t(key, 9);
    const QByteArray before = t.bytes();
    QCOMPARE(before.size(), 9 * t.a.size);

    // Card 7 as a search screen hands it over.
    t.pick(7);
    QCOMPARE(t.position(), QStringLiteral("7"));
    // Every field except the flag shows value(7, i), the hidden labels included.
    for (int i = 0; i < t.a.fields.size(); ++i) {
        const Field& f = t.a.fields[i];
        if (!isFlag(f)) QCOMPARE(t.shown(f), QString::fromLatin1(value(7, i)));
    }
    QVERIFY(t.flag()->isChecked());
    QCOMPARE(t.edit(QStringLiteral("txtOggetto"))->cursorPosition(), 0); // its beginning on view

    QLineEdit* notes = t.edit(QStringLiteral("txtNote"));
    notes->clear();
    // Typed with a blank on each side, the note must be stored trimmed as Rinnovo tacito.
    typeText(notes, QStringLiteral(" Rinnovo tacito "));
    // Unticks the flag, so No must be stored.
    t.flag()->click();
    t.click("cmdSalva");
    QCOMPARE(t.env.messages.texts(), QStringList{RecordScreen::kUpdated});
    QCOMPARE(t.position(), QStringLiteral("7"));

    const QByteArray after = t.bytes();
    QCOMPARE(after.size(), 9 * t.a.size);
    // Every card except the one at zero-based index 6 must be byte-identical. The update writes in
    // place at offset 6 * size and leaves the file nine cards long.
    for (int k = 0; k < 9; ++k) {
        if (k != 6)
            QVERIFY2(after.mid(k * t.a.size, t.a.size) == before.mid(k * t.a.size, t.a.size),
                     qPrintable(QString::number(k)));
    }
    // Within card 7, only the notes and the flag change.
    for (const Field& f : t.a.fields) {
        QByteArray want = stored(before, t.a, 6, f.control);
        if (f.control == QByteArrayLiteral("txtNote"))
            want = "Rinnovo tacito";
        else if (isFlag(f))
            want = "No";
        QCOMPARE(stored(after, t.a, 6, f.control), want);
    }
}

void TestAttiAltri::duplicateThenSave()
{
    QFETCH(QString, key);
    Session t(key, 3); // card 2 has its flag ticked below
    // Card 2 is even, so it was stored as No. Its flag is set to the ticked bytes and the file
    // rewritten, so the browse below must read the flag from the file.
    QByteArray file = t.bytes();
    recordformat::Card second = recordformat::cardAt(file, t.a.format, 1);
    second.setRaw(t.a.flag, kYesBytes);
    file.replace(t.a.size, t.a.size, second.bytes());
    t.env.write(t.a.fileName, file);

    // First and then Next reach card 2.
    t.click("cmdPrimo");
    t.click("cmdAvanti");
    QCOMPARE(t.position(), QStringLiteral("2"));
    QVERIFY(t.flag()->isChecked());
    // The open button is enabled because card 2's txtCopia holds value(2, i).
    QVERIFY(t.screen->btnApri->isEnabled());

    t.click("cmdDuplica");
    QCOMPARE(t.env.messages.texts(), QStringList{RecordScreen::kDuplicated});
    QCOMPARE(t.env.messages.shown[0].kind, NoticeKind::Information);
    // The notice must contain this exact line-break sequence before its closing sentence.
    QVERIFY(RecordScreen::kDuplicated.contains(QStringLiteral(".\n\r\n\rAl termine")));
    // The copy has no position, because it is not a stored card yet.
    QCOMPARE(t.position(), QString());
    QCOMPARE(t.focused(), t.a.firstField);
    // Duplicate clears the flag, the digital copy and the hidden attachment labels. Every other
    // field keeps card 2's value.
    QVERIFY(!t.flag()->isChecked());
    QVERIFY(!t.screen->btnApri->isEnabled());
    for (int i = 0; i < t.a.fields.size(); ++i) {
        const Field& f = t.a.fields[i];
        if (isFlag(f)) continue;
        const bool attachment = isHidden(f) || f.control == QByteArrayLiteral("txtCopia");
        QCOMPARE(t.shown(f), attachment ? QString() : QString::fromLatin1(value(2, i)));
    }
    QCOMPARE(t.bytes(), file); // the stored card is untouched

    t.env.messages.shown.clear();
    t.click("cmdSalva");
    QCOMPARE(t.env.messages.texts(), QStringList{RecordScreen::kInserted});
    // Saving the copy appends it as card 4 of four, and the first three cards stay exactly as
    // written.
    QCOMPARE(t.position(), QStringLiteral("4"));
    const QByteArray after = t.bytes();
    QCOMPARE(after.size(), 4 * t.a.size);
    QCOMPARE(after.left(3 * t.a.size), file);
    // Card 4 must equal card 2, except that the attachments are stored empty and the flag is
    // stored as No.
    for (const Field& f : t.a.fields) {
        const bool attachment = isHidden(f) || f.control == QByteArrayLiteral("txtCopia");
        QByteArray want = stored(file, t.a, 1, f.control);
        if (attachment)
            want.clear();
        else if (isFlag(f))
            want = "No";
        QCOMPARE(stored(after, t.a, 3, f.control), want);
    }
}

void TestAttiAltri::duplicateNeedsAStoredCard()
{
    // No card count is given, so no file exists.
    Session t(QStringLiteral("altri"));
    auto* docs = static_cast<TfrmAltri*>(t.screen);
    docs->txtDocumento->setText(QStringLiteral("Circolare"));
    docs->txtCopia->setText(QStringLiteral("circolare.pdf"));
    docs->lblFile01->setText(QStringLiteral("allegato.odt"));
    docs->chkDaCompletare->click();

    // Duplicating a card that was never saved is refused with a warning. The screen keeps the copy
    // path, the label and the flag, and still no file is created.
    docs->cmdDuplica->click();
    QCOMPARE(t.env.messages.texts(), QStringList{RecordScreen::kDuplicateUnsaved});
    QCOMPARE(t.env.messages.shown[0].kind, NoticeKind::Warning);
    QCOMPARE(docs->txtCopia->text(), QStringLiteral("circolare.pdf"));
    QCOMPARE(docs->lblFile01->text(), QStringLiteral("allegato.odt"));
    QVERIFY(docs->chkDaCompletare->isChecked());
    QVERIFY(!t.fileExists());
}

void TestAttiAltri::duplicateOnReadOnlyArchive()
{
    Session t(QStringLiteral("atti"), 2);
    const QByteArray before = t.bytes();
    // The guard tries to make the file read-only. When active() is false, the test is skipped
    // rather than run against a writable file.
    ReadOnlyGuard guard(t.env.file(t.a.fileName));
    if (!guard.active()) QSKIP("the archive cannot be made read-only here");
    t.pick(1);
    t.click("cmdDuplica");
    // Duplicating only reads: the copy is made, cleared of its attachments
    // and its position.
    QCOMPARE(t.env.messages.texts(), QStringList{RecordScreen::kDuplicated});
    QCOMPARE(t.position(), QString());
    QCOMPARE(t.screen->txtCopia->text(), QString());
    QVERIFY(!t.flag()->isChecked());
    // value(1, 0) is 1-0, the first field of card 1, so the copy holds card 1's data.
    QCOMPARE(t.edit(QStringLiteral("txtAtto"))->text(), QStringLiteral("1-0"));

    // Save needs to write, and reports the access failure as an error.
    t.env.messages.shown.clear();
    t.click("cmdSalva");
    // Save fails to write. It shows the access failure as an error, leaves the card without a
    // position and leaves the file's bytes unchanged.
    QCOMPARE(t.env.messages.texts(), QStringList{messages::kAccessFailure});
    QCOMPARE(t.env.messages.shown[0].kind, NoticeKind::Error);
    QCOMPARE(t.position(), QString());
    QCOMPARE(t.bytes(), before);
}

void TestAttiAltri::flagHoldingNeitherLiteral()
{
    QFETCH(QString, key);
    const Archive& a = archive(key);
    // "Sì" in Windows-1252; the same word lower-case and without its accent,
    // which are neither literal; "No".
    const QByteArray flags[] = {kYesBytes, "s\xEC", "No", "Si"};
    QByteArray file;
    // Cards 1 to 4 carry the four flags in that order.
    for (int k = 0; k < 4; ++k)
        file += card(a, k + 1, flags[k]);
    // The session starts without a file and the cards are written afterwards, so the first click
    // is what reads them.
    Session t(key);
    t.env.write(a.fileName, file);

    // Each step presses a button, then checks the position, the first field of that card and the
    // flag. A stored flag that is neither the ticked bytes nor No leaves the check box as the card
    // shown before left it.
    const struct {
        const char* button;
        int position;
        bool ticked;
    } steps[] = {{"cmdPrimo", 1, true},
                 {"cmdAvanti", 2, true}, // left as card 1 had it
                 {"cmdAvanti", 3, false},
                 {"cmdAvanti", 4, false}, // left as card 3 had it
                 {"cmdIndietro", 3, false}};
    for (const auto& s : steps) {
        t.click(s.button);
        QCOMPARE(t.position(), QString::number(s.position));
        QCOMPARE(t.edit(a.firstField)->text(), QString::fromLatin1(value(s.position, 0)));
        QVERIFY2(t.flag()->isChecked() == s.ticked, qPrintable(t.position()));
    }
    // A card left ticked by the previous one is saved as it shows.
    t.click("cmdPrimo");
    t.click("cmdAvanti");
    t.click("cmdSalva");
    QCOMPARE(stored(t.bytes(), a, 1, qPrintable(a.flag)), kYesBytes);
    QVERIFY(t.env.messages.texts() == QStringList{RecordScreen::kUpdated});
}

void TestAttiAltri::newAndReturnShowAnEmptyCard()
{
    QFETCH(QString, key);
    Session t(key, 2);
    const QByteArray before = t.bytes();

    // Checks the empty-card state. when names the step in the failure messages.
    auto expectEmpty = [&t](const char* when) {
        for (const Field& f : t.a.fields) {
            if (!isFlag(f))
                QVERIFY2(t.shown(f).isEmpty(),
                         qPrintable(QLatin1String(when) + QLatin1Char(' ') + f.control));
        }
        QVERIFY2(!t.flag()->isChecked(), when);
        QVERIFY2(t.position().isEmpty(), when);
        QCOMPARE(t.focused(), t.a.firstField);
    };

    // Last shows card 2, then First shows card 1, which is odd and so ticked. New must therefore
    // clear a ticked flag.
    t.click("cmdUltimo");
    QCOMPARE(t.position(), QStringLiteral("2"));
    t.click("cmdPrimo");
    QVERIFY(t.flag()->isChecked());
    t.click("cmdNuovo");
    expectEmpty("after New");

    // Unsaved changes are dropped when the screen is left and the question
    // answered No.
    t.edit(t.a.firstField)->setText(QStringLiteral("non salvato"));
    t.flag()->click();
    t.screen->lblFile02->setText(QStringLiteral("resto.pdf"));
    // Queues No as the answer to the three-way question that Esci asks about unsaved changes.
    t.env.messages.threeWayAnswers.push_back(Answer::No);
    t.click("cmdEsci");
    QCOMPARE(t.env.messages.texts(), QStringList{RecordScreen::kSaveChanges});
    t.env.messages.shown.clear();
    // Leaving hides the screen and shows the launcher again.
    QVERIFY(t.s->frmAvvio->isVisible());
    QVERIFY(!t.screen->isVisible());
    t.open();
    QVERIFY(t.screen->isVisible());
    expectEmpty("after coming back");
    // Coming back asks nothing, because the dropped changes left nothing modified.
    QVERIFY(t.env.messages.shown.isEmpty());
    QCOMPARE(t.bytes(), before);

    // New on a missing archive creates nothing.
    QFile::remove(t.env.file(t.a.fileName));
    // With the archive removed, New must not create the file again.
    t.click("cmdNuovo");
    QVERIFY(!t.fileExists());
}

void TestAttiAltri::statusLineOfTheDeeds()
{
    Session t(QStringLiteral("atti"));
    auto* deeds = static_cast<TfrmAtti*>(t.screen);
    // The pointer moving over a control, delivered as the window would; the
    // test screen may be smaller than the card.
    auto hover = [](QWidget* w) {
        // Point (5, 5) inside the widget is mapped to global coordinates for the event's screen
        // position. The event is sent to the widget directly.
        const QPointF at(5, 5);
        QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    };
    QLabel* status = deeds->panInfo;
    const QString save = QStringLiteral("Salva la scheda corrente in archivio.");
    hover(deeds->cmdSalva);
    QCOMPARE(status->text(), save);
    hover(deeds->txtAtto); // no hint: unchanged
    QCOMPARE(status->text(), save);
    // The flag's icon has no hint and empties the status line. bkgCopia below does the same.
    hover(deeds->findChild<QWidget*>(QStringLiteral("icoDaRegistrare")));
    QCOMPARE(status->text(), QString());
    hover(deeds->chkDaRegistrare);
    QCOMPARE(status->text(),
             QStringLiteral("Spunta questa casella per indicare che l'atto non è stato ancora registrato."));
    hover(deeds->btnCodFisc02);
    QCOMPARE(status->text(), QStringLiteral("Controlla il codice fiscale."));
    hover(deeds->txtDataSca);
    // All calendar fields share one hint from conventions.
    QCOMPARE(status->text(), conventions::kCalendarHint);
    hover(deeds->findChild<QWidget*>(QStringLiteral("bkgCopia")));
    QCOMPARE(status->text(), QString());
}

// Enter walks each chain of the card; a chain that reaches a calendar date
// field ends there, and Enter in it opens the calendar with the field's tag.
void TestAttiAltri::enterChains_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("chain");
    QTest::addColumn<QString>("tag"); // of the calendar field that ends it, "" for none
    // The field names are split on single spaces to form the chain. An empty tag means Enter at
    // the end of the chain opens nothing.
    const auto row = [](const char* name, const char* key, const char* fields, const char* tag) {
        QTest::newRow(name) << QString::fromLatin1(key) << QString::fromLatin1(fields).split(QLatin1Char(' '))
                            << QString::fromLatin1(tag);
    };
    // Each calendar field ends its own chain with its own tag. The last chain of each screen has
    // no date and ends on txtCopia.
    row("atti 1", "atti", "txtAtto txtTipologia txtLuogo txtDataSti", "datasti");
    row("atti 2", "atti", "txtUfficio txtDataReg", "datareg_atto");
    row("atti 3", "atti", "txtCodice txtDurata txtDataSca", "datasca_atto");
    row("atti 4", "atti",
        "txtOggetto txtPrimo txtDataNasc01 txtLuogoNasc01 txtCodFisc01 txtSecondo txtDataNasc02 "
        "txtLuogoNasc02 txtCodFisc02 txtSoggetti txtImporto txtCauzione txtModalita txtPagine txtAllegati "
        "txtNote txtCopia",
        "");
    row("altri 1", "altri", "txtDocumento txtProtocollo txtProduttore txtIndirizzoPro txtDataPro", "datapro");
    row("altri 2", "altri", "txtDestinatario txtIndirizzoDes txtDataDes", "datades");
    row("altri 3", "altri",
        "txtOggetto txtTipo txtClassificazione txtFascicolo txtFormato txtPagine txtAllegati txtRiferimenti "
        "txtLivello txtSoftware txtLuogo txtSoggetti txtNote txtCopia",
        "");
}

void TestAttiAltri::enterChains()
{
    QFETCH(QString, key);
    QFETCH(QStringList, chain);
    QFETCH(QString, tag);
    Session t(key);
    // Waits for the window to be active so the key clicks reach the focused field.
    QVERIFY(QTest::qWaitForWindowActive(t.screen));
    QStringList tags;
    // The handler records the tag of each calendar dialog opened, so tags lists them in order.
    t.env.dialogs.handlers.insert(QStringLiteral("TfrmCalendario"),
                                  [&tags](QDialog& d) { tags << static_cast<Dialog&>(d).tag(); });
    t.edit(chain.first())->setFocus(Qt::OtherFocusReason);
    // Each Enter except the last must move focus to the next field of the chain.
    for (int i = 0; i + 1 < chain.size(); ++i) {
        QTest::keyClick(t.edit(chain[i]), Qt::Key_Return);
        QCOMPARE(t.focused(), chain[i + 1]);
    }
    // Enter on the last field keeps focus there, and opens the calendar only when that field is a
    // date.
    QTest::keyClick(t.edit(chain.last()), Qt::Key_Return);
    QCOMPARE(t.focused(), chain.last());
    QCOMPARE(tags, tag.isEmpty() ? QStringList() : QStringList{tag});
}

// Every hint of the three card screens, as the pointer over the control shows
// it, and as its tooltip and accessible description.
void TestAttiAltri::hintsOfTheRecordScreens_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("hint");
    // Each row names the screens it applies to. all, reg and twins let one hint serve several
    // screens, and some controls get a different wording per screen.
    const QStringList all{QStringLiteral("protocollo"), QStringLiteral("atti"), QStringLiteral("altri")};
    const QStringList reg{QStringLiteral("protocollo")};
    const QStringList twins{QStringLiteral("atti"), QStringLiteral("altri")};
    const struct {
        QStringList screens;
        const char* control;
        const char* hint;
    } rows[] = {
        {reg, "cmdNuovo", "Prepara la schermata per l'inserimento di una nuova scheda."},
        {twins, "cmdNuovo", "Predisponi la schermata per l'inserimento di una nuova scheda."},
        {twins, "cmdDuplica",
         "Prepara la schermata per la registrazione di una nuova scheda duplicando i dati correnti."},
        {all, "cmdSalva", "Salva la scheda corrente in archivio."},
        {all, "cmdTrova", "Trova una scheda in archivio."},
        {all, "cmdFile", "Allega file alla scheda corrente."},
        {all, "cmdStampa", "Stampa la scheda corrente."},
        {all, "cmdPrimo", "Visualizza la prima scheda in archivio."},
        {all, "cmdIndietro", "Visualizza la scheda precedente in archivio."},
        {all, "cmdAvanti", "Visualizza la scheda successiva in archivio."},
        {all, "cmdUltimo", "Visualizza l'ultima scheda in archivio."},
        {reg, "cmdRiepilogo",
         "Visualizza il riepilogo dei documenti protocollati in un intervallo di tempo."},
        {reg, "cmdNumerazione", "Imposta il numero iniziale per la numerazione del protocollo."},
        {{QStringLiteral("atti")},
         "cmdDaRegistrare",
         "Visualizza il riepilogo degli atti non ancora registrati."},
        {{QStringLiteral("altri")},
         "cmdDaCompletare",
         "Visualizza il riepilogo dei documenti non ancora completati."},
        {reg, "cmdEsporta", "Esporta le schede in archivio in un file di Microsoft Excel."},
        {twins, "cmdEsporta", "Esporta tutte le schede in archivio in un file di Microsoft Excel."},
        {all, "cmdGuida", "Visualizza la guida in linea."},
        {all, "cmdEsci", "Esci da questa schermata di lavoro."},
        {all, "btnSfoglia", "Seleziona il file da allegare alla scheda corrente."},
        {all, "btnApri", "Apri il file allegato alla scheda corrente."},
        {reg, "imgCancella01", "Cancella il percorso del file allegato alla scheda corrente."},
        {twins, "btnCancella", "Cancella il percorso del file allegato alla scheda corrente."},
        {reg, "txtDataReg",
         "Fai clic su questo campo e premi un tasto qualsiasi per importare una data dal calendario."},
        {{QStringLiteral("atti")},
         "txtDataSti",
         "Fai clic su questo campo e premi un tasto qualsiasi per importare una data dal calendario."},
        {{QStringLiteral("atti")},
         "txtDataReg",
         "Fai clic su questo campo e premi un tasto qualsiasi per importare una data dal calendario."},
        {{QStringLiteral("atti")},
         "txtDataSca",
         "Fai clic su questo campo e premi un tasto qualsiasi per importare una data dal calendario."},
        {{QStringLiteral("altri")},
         "txtDataPro",
         "Fai clic su questo campo e premi un tasto qualsiasi per importare una data dal calendario."},
        {{QStringLiteral("altri")},
         "txtDataDes",
         "Fai clic su questo campo e premi un tasto qualsiasi per importare una data dal calendario."},
        {{QStringLiteral("atti")}, "btnCodFisc01", "Controlla il codice fiscale."},
        {{QStringLiteral("atti")}, "btnCodFisc02", "Controlla il codice fiscale."},
        {{QStringLiteral("atti")},
         "chkDaRegistrare",
         "Spunta questa casella per indicare che l'atto non è stato ancora registrato."},
        {{QStringLiteral("altri")},
         "chkDaCompletare",
         "Spunta questa casella per indicare che il documento deve ancora essere completato."},
    };
    // Adds one row per screen per hint, named by screen and control, for example atti cmdSalva.
    for (const auto& r : rows) {
        for (const QString& screen : r.screens)
            QTest::addRow("%s %s", qPrintable(screen), r.control)
                << screen << QString::fromLatin1(r.control) << QString::fromUtf8(r.hint);
    }
}

void TestAttiAltri::hintsOfTheRecordScreens()
{
    QFETCH(QString, screen);
    QFETCH(QString, control);
    QFETCH(QString, hint);
    TestEnvironment env;
    // The screens are created but not opened from the launcher. Only their children are probed.
    Screens& s = env.createScreens();
    RecordScreen* p = screen == QLatin1String("protocollo") ? static_cast<RecordScreen*>(s.frmProtocollo)
                      : screen == QLatin1String("atti")     ? static_cast<RecordScreen*>(s.frmAtti)
                                                            : static_cast<RecordScreen*>(s.frmAltri);
    QWidget* w = p->findChild<QWidget*>(control);
    QVERIFY(w);
    p->panInfo->clear();
    // A mouse move at (2, 2) inside the control, as the window would deliver it.
    const QPointF at(2, 2);
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QCOMPARE(p->panInfo->text(), hint);
    // A toolbar picture's tooltip ends with its key.
    static const QRegularExpression key(QStringLiteral(" \\((Ctrl\\+[^)]+|F1)\\)$"));
    QCOMPARE(QString(w->toolTip()).remove(key), hint);
    // The same text must also be the accessible description.
    QCOMPARE(w->accessibleDescription(), hint);
}

// The window and each surface of the list empty the status line when the
// pointer moves over a bare spot of them.
void TestAttiAltri::blankingSurfacesOfTheRecordScreens_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("surface");
    // The surfaces shared by atti and altri. Each screen adds its own flag icon below.
    const QStringList twins{
        QStringLiteral("panContainer"),  QStringLiteral("shpContainer"), QStringLiteral("shpEsci"),
        QStringLiteral("shpRiepiloghi"), QStringLiteral("shpRecord"),    QStringLiteral("shpAnteprima"),
        QStringLiteral("shpStampa"),     QStringLiteral("shpNuovo"),     QStringLiteral("shpBody"),
        QStringLiteral("bkgCopia"),      QStringLiteral("shpCopia"),     QStringLiteral("icoCopia")};
    QStringList reg{QStringLiteral("panContainer"), QStringLiteral("shpContainer"), QStringLiteral("shpBody"),
                    QStringLiteral("shpInfo"),      QStringLiteral("panTipo"),      QStringLiteral("bkgTipo"),
                    QStringLiteral("shpSez05"),     QStringLiteral("icoCopia")};
    // Adds shpPulsanti01 to shpPulsanti06, then bkgSez01 to bkgSez04 and sfoSez01 to sfoSez04.
    for (int i = 1; i <= 6; ++i)
        reg << QStringLiteral("shpPulsanti0%1").arg(i);
    for (int i = 1; i <= 4; ++i)
        reg << QStringLiteral("bkgSez0%1").arg(i) << QStringLiteral("sfoSez0%1").arg(i);
    const struct {
        const char* screen;
        QStringList surfaces;
    } screens[] = {{"protocollo", reg},
                   {"atti", twins + QStringList{QStringLiteral("icoDaRegistrare")}},
                   {"altri", twins + QStringList{QStringLiteral("icoDaCompletare")}}};
    for (const auto& sc : screens) {
        // An empty surface name stands for the window itself.
        QTest::addRow("%s window", sc.screen) << QString::fromLatin1(sc.screen) << QString();
        for (const QString& surface : sc.surfaces)
            QTest::addRow("%s %s", sc.screen, qPrintable(surface))
                << QString::fromLatin1(sc.screen) << surface;
    }
}

void TestAttiAltri::blankingSurfacesOfTheRecordScreens()
{
    QFETCH(QString, screen);
    QFETCH(QString, surface);
    TestEnvironment env;
    Screens& s = env.createScreens();
    RecordScreen* p = screen == QLatin1String("protocollo") ? static_cast<RecordScreen*>(s.frmProtocollo)
                      : screen == QLatin1String("atti")     ? static_cast<RecordScreen*>(s.frmAtti)
                                                            : static_cast<RecordScreen*>(s.frmAltri);
    // Resized to 1100 by 800 before probing, so the surfaces are laid out at a known size.
    p->resize(1100, 800);
    QWidget* w = surface.isEmpty() ? p : p->findChild<QWidget*>(surface);
    QVERIFY(w);
    // A spot of the surface with nothing of its own over it.
    QPoint bare(-1, -1);
    // Scans a grid of every second pixel, row by row, for the first point with no child widget.
    // bare stays at (-1, -1) if every point is covered.
    for (int y = 0; y < w->height() && bare.x() < 0; y += 2) {
        for (int x = 0; x < w->width() && bare.x() < 0; x += 2) {
            if (!w->childAt(x, y)) bare = QPoint(x, y);
        }
    }
    // A surface with no bare point must have a direct child spanning exactly its rect, which
    // receives the move instead. The test ends there.
    if (bare.x() < 0) {
        // Covered whole by its own background, which takes the pointer instead.
        const QList<QWidget*> children = w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        QVERIFY(std::any_of(children.cbegin(), children.cend(),
                            [w](QWidget* c) { return c->geometry() == w->rect(); }));
        return;
    }
    // A hint is put in the status line first, so the move has something to empty.
    p->panInfo->setText(QStringLiteral("Salva la scheda corrente in archivio."));
    QMouseEvent move(QEvent::MouseMove, QPointF(bare), w->mapToGlobal(QPointF(bare)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QCOMPARE(p->panInfo->text(), QString());
}

void TestAttiAltri::taxCodeButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("checker");
    QTest::addColumn<QString>("prefilled");

    // The button opens TfrmPartitaIva when the trimmed text is non-empty and all digits, whatever
    // their count. Anything else, including empty text, opens TfrmCodFisc. The dialog is prefilled
    // with the trimmed text, which keeps its case.
    const QString cf = QStringLiteral("TfrmCodFisc");
    const QString iva = QStringLiteral("TfrmPartitaIva");
    // Empty and blank-only fields open TfrmCodFisc with nothing in it.
    QTest::newRow("empty") << "btnCodFisc01"
                           << "" << cf << "";
    QTest::newRow("blanks only") << "btnCodFisc02"
                                 << "   " << cf << "";
    QTest::newRow("tax code") << "btnCodFisc01"
                              << "RSSMRA80A01H501U" << cf << "RSSMRA80A01H501U";
    QTest::newRow("letters") << "btnCodFisc02"
                             << "abc" << cf << "abc";
    QTest::newRow("eleven digits") << "btnCodFisc01"
                                   << "01234567890" << iva << "01234567890";
    // Blanks around the text are trimmed before the choice and the prefill. An inner blank keeps
    // the text from counting as digits.
    QTest::newRow("digits within blanks") << "btnCodFisc02"
                                          << "  01234567890 " << iva << "01234567890";
    QTest::newRow("one digit") << "btnCodFisc02"
                               << "7" << iva << "7";
    QTest::newRow("digits with a blank") << "btnCodFisc01"
                                         << "0123 4567890" << cf << "0123 4567890";
    QTest::newRow("digits and a letter") << "btnCodFisc02"
                                         << "0123456789X" << cf << "0123456789X";
    QTest::newRow("digits and a sign") << "btnCodFisc01"
                                       << "-0123456789" << cf << "-0123456789";
}

void TestAttiAltri::taxCodeButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, code);
    QFETCH(QString, checker);
    QFETCH(QString, prefilled);

    Session t(QStringLiteral("atti"));
    auto* deeds = static_cast<TfrmAtti*>(t.screen);
    // The button's 01 or 02 suffix picks the field it checks.
    QLineEdit* field = button.endsWith(QLatin1String("01")) ? deeds->txtCodFisc01 : deeds->txtCodFisc02;
    QLineEdit* other = field == deeds->txtCodFisc01 ? deeds->txtCodFisc02 : deeds->txtCodFisc01;
    field->setText(code);
    // The other field holds eleven digits, so the prefill and the chosen dialog show which field
    // the button read.
    other->setText(QStringLiteral("99999999999"));

    // seen stays at this value unless one of the handlers runs.
    QString seen = QStringLiteral("<not opened>");
    QWidget* owner = nullptr;
    t.env.dialogs.handlers.insert(QStringLiteral("TfrmCodFisc"), [&](QDialog& d) {
        seen = static_cast<TfrmCodFisc&>(d).txtCodFisc->text();
        owner = d.parentWidget();
    });
    t.env.dialogs.handlers.insert(QStringLiteral("TfrmPartitaIva"), [&](QDialog& d) {
        seen = static_cast<TfrmPartitaIva&>(d).txtPartitaIva->text();
        owner = d.parentWidget();
    });
    t.click(qPrintable(button));
    QCOMPARE(t.env.dialogs.opened, QStringList{checker});
    QCOMPARE(seen, prefilled);
    // The dialog's parent is the deeds screen. The field keeps its text and no message is shown.
    QCOMPARE(owner, static_cast<QWidget*>(deeds));
    QCOMPARE(field->text(), code);
    QVERIFY(t.env.messages.shown.isEmpty());
}

void TestAttiAltri::taxCodesUpperCased()
{
    Session t(QStringLiteral("atti"));
    auto* deeds = static_cast<TfrmAtti*>(t.screen);
    for (QLineEdit* code : {deeds->txtCodFisc01, deeds->txtCodFisc02}) {
        // A blank typed at the end is gone once its key is released.
        typeText(code, QStringLiteral("ab c"));
        QCOMPARE(code->text(), QStringLiteral("ABC"));
        // Letters are upper-cased and digits kept, but the è stays lower-case, so èz9 arrives as
        // èZ9.
        typeText(code, QStringLiteral("èz9"));
        QCOMPARE(code->text(), QStringLiteral("ABCèZ9"));
        // Editing inside the code keeps the caret where the user is.
        code->setCursorPosition(1);
        typeText(code, QStringLiteral("x"));
        QCOMPARE(code->text(), QStringLiteral("AXBCèZ9"));
        // After X goes in at position 1, the caret stands at 2, just after it.
        QCOMPARE(code->cursorPosition(), 2);
        code->clear();
        // A lone blank in an empty field is removed too.
        typeText(code, QStringLiteral(" "));
        QCOMPARE(code->text(), QString());
    }
    // Other fields keep what is typed.
    typeText(deeds->txtPrimo, QStringLiteral("mario rossi "));
    QCOMPARE(deeds->txtPrimo->text(), QStringLiteral("mario rossi "));
}

void TestAttiAltri::toolbarDialogs_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("tag");  // the text of lblMemory; "lblMemory" when none is set
    QTest::addColumn<QString>("keys"); // the key that presses the same picture, if any

    const QString none = QStringLiteral("lblMemory");
    const struct {
        const char* screen;
        const char* search;
        const char* print;
        const char* exportDialog;
    } screens[] = {{"protocollo", "TfrmTrovaProtocollo", "TfrmStampaProtocollo", "TfrmExpProtocollo"},
                   {"atti", "TfrmTrovaAtti", "TfrmStampaAtto", "TfrmExpAtti"},
                   {"altri", "TfrmTrovaAltri", "TfrmStampaAltri", "TfrmExpAltri"}};
    // Five rows per screen. The search and attach dialogs carry the screen's name as their tag;
    // print, export and help carry none.
    for (const auto& s : screens) {
        QTest::addRow("%s, cmdTrova", s.screen) << s.screen << "cmdTrova" << s.search << s.screen << "Ctrl+F";
        QTest::addRow("%s, cmdFile", s.screen) << s.screen << "cmdFile"
                                               << "TfrmAllegaCartella" << s.screen << "Ctrl+L";
        QTest::addRow("%s, cmdStampa", s.screen) << s.screen << "cmdStampa" << s.print << none << "Ctrl+P";
        QTest::addRow("%s, cmdEsporta", s.screen)
            << s.screen << "cmdEsporta" << s.exportDialog << none << "Ctrl+E";
        QTest::addRow("%s, cmdGuida", s.screen) << s.screen << "cmdGuida"
                                                << "TfrmGuida" << none << "F1";
    }
    // Rows for buttons found on one screen only. The numbering dialog is tagged protocollo.
    QTest::newRow("protocollo, cmdRiepilogo") << "protocollo"
                                              << "cmdRiepilogo"
                                              << "TfrmRiepProtocollo" << none << "Ctrl+R";
    QTest::newRow("protocollo, cmdNumerazione") << "protocollo"
                                                << "cmdNumerazione"
                                                << "TfrmNumerazione"
                                                << "protocollo"
                                                << "Ctrl+U";
    QTest::newRow("atti, cmdDaRegistrare") << "atti"
                                           << "cmdDaRegistrare"
                                           << "TfrmDaRegistrare" << none << "Ctrl+R";
    QTest::newRow("altri, cmdDaCompletare") << "altri"
                                            << "cmdDaCompletare"
                                            << "TfrmDaCompletare" << none << "Ctrl+R";
    // The year selection row. Its help picture has no key, so the key part of the test is skipped.
    QTest::newRow("year selection, imgGuida") << "anno"
                                              << "imgGuida"
                                              << "TfrmGuida" << none << "";
}

void TestAttiAltri::toolbarDialogs()
{
    QFETCH(QString, screen);
    QFETCH(QString, button);
    QFETCH(QString, dialog);
    QFETCH(QString, tag);
    QFETCH(QString, keys);

    TestEnvironment env;
    Screens& s = env.createScreens();
    s.frmAvvio->present();
    QWidget* opener = nullptr;
    // Reaches the opener through the launcher. atti and altri open directly, protocollo goes on
    // through frmMenuProtocollo, and any other screen stops at that menu.
    if (screen == QLatin1String("atti")) {
        s.frmAvvio->btnAtti->click();
        opener = s.frmAtti;
    } else if (screen == QLatin1String("altri")) {
        s.frmAvvio->btnAltri->click();
        opener = s.frmAltri;
    } else {
        s.frmAvvio->btnPosta->click();
        opener = s.frmMenuProtocollo;
        if (screen == QLatin1String("protocollo")) {
            s.frmMenuProtocollo->btnApriPreventivi->click();
            opener = s.frmProtocollo;
        }
    }
    QVERIFY(opener->isVisible());

    QString seenTag;
    QWidget* owner = nullptr;
    // The handler reads the dialog's lblMemory text and parent, while opened records the names of
    // the dialogs.
    env.dialogs.handlers.insert(dialog, [&](QDialog& d) {
        seenTag = static_cast<Dialog&>(d).lblMemory()->text();
        owner = d.parentWidget();
    });
    opener->findChild<PictureButton*>(button)->click();
    QCOMPARE(env.dialogs.opened, QStringList{dialog});
    QCOMPARE(seenTag, tag);
    QCOMPARE(owner, opener);
    // The opener stays visible behind the dialog, and no message is shown.
    QVERIFY(opener->isVisible());
    QVERIFY(env.messages.shown.isEmpty());

    // The toolbar pictures take no focus; their key presses the same picture.
    if (!keys.isEmpty()) {
        env.dialogs.opened.clear();
        opener->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(opener));
        // The key goes to the focused widget, or to the window when nothing has focus.
        QWidget* target = opener->focusWidget() ? opener->focusWidget() : opener;
        QTest::keySequence(target, QKeySequence(keys));
        QCOMPARE(env.dialogs.opened, QStringList{dialog});
        QCOMPARE(owner, opener);
    }
}

// Keys press the toolbar pictures while the focus stays in a field.
void TestAttiAltri::browsingByKeys()
{
    QFETCH(QString, key);
    Session t(key, 3);
    // Starts on card 2 of three, with focus in the first field.
    t.pick(2);
    t.screen->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(t.screen));
    QLineEdit* field = t.edit(t.a.firstField);
    field->setFocus();
    // Ctrl+Shift+PageUp and PageDown go to the first and last cards, Ctrl+PageUp and PageDown go
    // back and forward, Ctrl+D duplicates and Ctrl+N starts a new card. The last two leave no
    // position.
    const struct {
        QKeySequence keys;
        const char* position;
    } steps[] = {{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_PageUp), "1"},
                 {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_PageDown), "3"},
                 {QKeySequence(Qt::CTRL | Qt::Key_PageUp), "2"},
                 {QKeySequence(Qt::CTRL | Qt::Key_PageDown), "3"},
                 {QKeySequence(Qt::CTRL | Qt::Key_D), ""},
                 {QKeySequence(Qt::CTRL | Qt::Key_N), ""}};
    for (const auto& step : steps) {
        QTest::keySequence(t.screen->focusWidget(), step.keys);
        QCOMPARE(t.position(), QString::fromLatin1(step.position));
    }
    // New asked before it emptied the duplicated card; the double answered No.
    QCOMPARE(t.env.messages.texts(), (QStringList{RecordScreen::kDuplicated, RecordScreen::kSaveChanges}));
    QCOMPARE(t.edit(t.a.firstField)->text(), QString());
}

// A duplicated card is a new card with data on it: New asks first, and Sì
// stores it as a card of its own.
void TestAttiAltri::duplicatedCardCountsAsChanged()
{
    Session t(QStringLiteral("atti"), 2);
    t.click("cmdUltimo");
    t.click("cmdDuplica");
    // A duplicate counts as modified even though nothing was typed.
    QVERIFY(t.screen->cardModified());
    // The Yes answer to New's question stores the duplicate before the card is emptied.
    t.env.messages.threeWayAnswers.push_back(Answer::Yes);
    t.click("cmdNuovo");
    QCOMPARE(t.env.messages.texts(ShownMessage::ThreeWay), QStringList{RecordScreen::kSaveChanges});
    QCOMPARE(t.env.messages.last(), RecordScreen::kInserted);
    const QByteArray file = t.bytes();
    // Three cards now. The card at zero-based index 2 has the same txtAtto as the one at index 1,
    // which it was copied from.
    QCOMPARE(file.size(), 3 * t.a.size);
    QCOMPARE(recordformat::cardAt(file, recordformat::Archive::Deeds, 2).text("txtAtto"),
             recordformat::cardAt(file, recordformat::Archive::Deeds, 1).text("txtAtto"));
    // New then shows an empty card with no position.
    QCOMPARE(t.position(), QString());
    t.click("cmdNuovo");
    // The second New asks nothing: the saved card left no changes, so there is still only one
    // three-way question.
    QCOMPARE(t.env.messages.texts(ShownMessage::ThreeWay).size(), 1);
}

// Creates the application and runs every test slot. The moc include supplies the Q_OBJECT code for
// a class declared in this source file.
QTEST_MAIN(TestAttiAltri)
#include "test_atti_altri.moc"
