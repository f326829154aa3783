// The keyboard and the focus on every kind of window, driven with real key
// events sent to the field that has the focus: the keys of the README from
// an edit, a calendar date field and the grids, the field's text untouched;
// Enter and Space on a focused button; Escape in a date field; the focus
// shown wherever it lands; the focus back in its field after the checkers.
// It runs on the offscreen platform and again on a virtual X display, whose
// keyboard scheme gives line edits Ctrl+U, Ctrl+E and more of their own.
#include "support/RecordFormat.h"
#include "support/TestSupport.h"

#include "output/TfrmExpAltri.h"
#include "output/TfrmExpAtti.h"
#include "output/TfrmExpProtocollo.h"
#include "retrieval/TfrmDaRegistrare.h"
#include "retrieval/TfrmRiepProtocollo.h"
#include "retrieval/TfrmTrovaAtti.h"
#include "screens/RecordScreen.h"
#include "screens/TfrmAltri.h"
#include "screens/TfrmAtti.h"
#include "screens/TfrmMenuProtocollo.h"
#include "screens/TfrmProtocollo.h"
#include "shell/TfrmAvvio.h"
#include "shell/TfrmCambiaPassword.h"
#include "shell/TfrmPassword.h"
#include "shell/Widgets.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <memory>

using recordformat::Archive;

namespace {

// Two cards of an archive, every text field filled.
QByteArray twoCards(Archive archive)
{
    QList<recordformat::Card> cards;
    for (int k = 1; k <= 2; ++k) {
        recordformat::Card c(archive);
        const auto& fields = recordformat::layout(archive).fields;
        // Each field's content comes from its control name: the registration date gets a fixed
        // date, option controls get "In entrata", check controls get "No", and every other field
        // gets "card-field", e.g. field 5 of card 2 becomes "2-5", so no two text fields hold the
        // same text.
        for (int i = 0; i < fields.size(); ++i) {
            const QLatin1String control(fields[i].control);
            if (control == QLatin1String("txtDataReg"))
                c.set(i, QStringLiteral("05/03/2026")); // listed by the summary
            else if (control.startsWith(QLatin1String("opt")))
                c.set(i, QStringLiteral("In entrata"));
            else if (control.startsWith(QLatin1String("chk")))
                c.set(i, QStringLiteral("No"));
            else
                c.set(i, QStringLiteral("%1-%2").arg(k).arg(i));
        }
        cards.append(c);
    }
    // The two cards are joined into the bytes of one archive file, which Program writes under the
    // name that fileOf gives.
    return recordformat::join(cards);
}

// The register's file carries the year "2026", the same year that card() types into the protocol
// menu before opening the register, and the file whose path gridScreen hands to the register's
// export and summary.
QString fileOf(Archive a)
{
    return a == Archive::Register ? QStringLiteral("2026.prt")
           : a == Archive::Deeds  ? QStringLiteral("Atti.pro")
                                  : QStringLiteral("Altri_Documenti.pro");
}

// The program with the three archives holding two cards each.
struct Program {
    Program()
    {
        // The three files are written before createScreens, so they already exist when the screens
        // are made.
        for (Archive a : {Archive::Register, Archive::Deeds, Archive::Documents})
            env.write(fileOf(a), twoCards(a));
        env.createScreens();
    }

    // The card screen of `key`, opened as the user opens it and active.
    RecordScreen* card(const QString& key)
    {
        Screens& all = env.screens();
        // The launcher is presented first because every branch below reaches its card screen
        // through the launcher's buttons, as a user would.
        all.frmAvvio->present();
        RecordScreen* screen = nullptr;
        if (key == QLatin1String("protocollo")) {
            all.frmAvvio->imgPosta->click();
            // The register opens only through the protocol menu, so the year is typed there before
            // Apri is pressed.
            all.frmMenuProtocollo->txtAnnoPreventivi->setText(QStringLiteral("2026"));
            all.frmMenuProtocollo->btnApriPreventivi->click();
            screen = all.frmProtocollo;
        } else if (key == QLatin1String("atti")) {
            all.frmAvvio->btnAtti->click();
            screen = all.frmAtti;
        } else {
            all.frmAvvio->btnAltri->click();
            screen = all.frmAltri;
        }
        screen->cmdPrimo->click(); // a stored card: every picture is on
        // The screen is activated only after it has moved to a card, so key events sent afterwards
        // reach an active window.
        activate(screen);
        return screen;
    }

    // A window with a grid: an export screen or the register summary.
    QWidget* gridScreen(const QString& name)
    {
        // year holds the full path of the register file, not just a year; only the register export
        // and the summary take it, while the deeds and documents exports get just the context.
        const QString year = env.file(QStringLiteral("2026.prt"));
        // window owns the grid screen, so a second call would destroy the previous one when it
        // assigns the new one.
        if (name == QLatin1String("TfrmExpProtocollo"))
            window = std::make_unique<TfrmExpProtocollo>(env.ctx, nullptr, year);
        else if (name == QLatin1String("TfrmExpAtti"))
            window = std::make_unique<TfrmExpAtti>(env.ctx);
        else if (name == QLatin1String("TfrmExpAltri"))
            window = std::make_unique<TfrmExpAltri>(env.ctx);
        else
            window = std::make_unique<TfrmRiepProtocollo>(env.ctx, nullptr, year);
        window->show();
        activate(window.get());
        return window.get();
    }

    // A failed QVERIFY here records the failure and returns from this helper only, not from the
    // test that called it.
    static void activate(QWidget* w)
    {
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

    // env holds the archive files, the screens, and the lists of opened dialogs and shown messages
    // that the tests check.
    TestEnvironment env;
    // Only grid screens built by gridScreen live here; card screens come from env.screens().
    std::unique_ptr<QWidget> window;
};

// The picture, unplugged from its action, counted when pressed.
QAbstractButton* unplugged(QAbstractButton* b)
{
    // Every receiver of clicked is disconnected, so pressing the picture runs none of its actions
    // (no dialog, no move to another card). A spy connected afterwards still counts the signal.
    QObject::disconnect(b, &QAbstractButton::clicked, nullptr, nullptr);
    return b;
}

struct Pressed {
    // unplugged runs in the member initializer before QSignalSpy connects, so the disconnect
    // removes the picture's own receivers and leaves the spy's connection in place.
    explicit Pressed(QAbstractButton* b) : spy(unplugged(b), &QAbstractButton::clicked) {}
    QSignalSpy spy;
};

QKeySequence keys(QKeyCombination c)
{
    // Wraps one key combination as a sequence, so a row can hold a modified key or a plain key
    // such as F1.
    return QKeySequence(c);
}

struct KeyRow {
    // button is the objectName of the picture that key must press, looked up with findChild.
    QKeySequence key;
    const char* button;
};

// The README's table of the card screens' keys.
QList<KeyRow> cardKeys(const QString& screen)
{
    // Eleven keys are common to every card screen; two more per screen bring each screen to 13
    // rows.
    QList<KeyRow> rows{{keys(Qt::CTRL | Qt::Key_N), "cmdNuovo"},
                       {keys(Qt::CTRL | Qt::Key_S), "cmdSalva"},
                       {keys(Qt::CTRL | Qt::Key_F), "cmdTrova"},
                       {keys(Qt::CTRL | Qt::Key_L), "cmdFile"},
                       {keys(Qt::CTRL | Qt::Key_P), "cmdStampa"},
                       {keys(Qt::CTRL | Qt::Key_E), "cmdEsporta"},
                       {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_PageUp), "cmdPrimo"},
                       {keys(Qt::CTRL | Qt::Key_PageUp), "cmdIndietro"},
                       {keys(Qt::CTRL | Qt::Key_PageDown), "cmdAvanti"},
                       {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_PageDown), "cmdUltimo"},
                       {keys(QKeyCombination(Qt::Key_F1)), "cmdGuida"}};
    // Ctrl+R presses a different picture on each of the three screens, and Ctrl+U exists only on
    // the register.
    if (screen == QLatin1String("protocollo")) {
        rows.append({keys(Qt::CTRL | Qt::Key_R), "cmdRiepilogo"});
        rows.append({keys(Qt::CTRL | Qt::Key_U), "cmdNumerazione"});
    } else {
        rows.append({keys(Qt::CTRL | Qt::Key_D), "cmdDuplica"});
        rows.append({keys(Qt::CTRL | Qt::Key_R),
                     screen == QLatin1String("atti") ? "cmdDaRegistrare" : "cmdDaCompletare"});
    }
    return rows;
}

// The README's keys of the export screens and of the register summary.
const QList<KeyRow>& gridKeys()
{
    // Built once and returned by reference. Ctrl+E and Ctrl+Shift+E differ only by Shift, so each
    // row checks that the other picture is not the one pressed.
    static const QList<KeyRow> rows{{keys(Qt::CTRL | Qt::Key_E), "cmdEsporta"},
                                    {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_E), "cmdEsportaXlsx"},
                                    {keys(QKeyCombination(Qt::Key_F1)), "cmdGuida"}};
    return rows;
}

QString keyName(const QKeySequence& k)
{
    // PortableText spells a key the same way on every platform and locale; it names the data rows
    // and forms the suffix that the tooltip checks look for.
    return k.toString(QKeySequence::PortableText);
}

} // namespace

class TestKeyboard final : public QObject {
    Q_OBJECT
private slots:
    void cardKeysFromEveryField_data();
    void cardKeysFromEveryField();
    void gridKeysFromEveryField_data();
    void gridKeysFromEveryField();
    void numberingFromAFilledField();
    void enterAndSpacePressAFocusedButton_data();
    void enterAndSpacePressAFocusedButton();
    void escapeInADateFieldOpensNoCalendar();
    void focusShowsWhereAWarningPutsIt();
    void launcherShowsItsFocusAtOnce();
    void checkersGiveTheFocusBack_data();
    void checkersGiveTheFocusBack();
};

void TestKeyboard::cardKeysFromEveryField_data()
{
    // Each card screen gets every one of its 13 keys twice, once from a plain edit and once from
    // its calendar date field: 3 screens × 13 keys × 2 fields = 78 rows.
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("button");
    const struct {
        const char* screen;
        const char* edit;
        const char* date;
    } screens[] = {{"protocollo", "txtCategoria", "txtDataReg"},
                   {"atti", "txtAtto", "txtDataSti"},
                   {"altri", "txtDocumento", "txtDataPro"}};
    for (const auto& s : screens) {
        const QString screen = QString::fromLatin1(s.screen);
        for (const KeyRow& k : cardKeys(screen)) {
            QTest::addRow("%s %s edit", s.screen, qPrintable(keyName(k.key)))
                << screen << QString::fromLatin1(s.edit) << QStringLiteral("Prova") << k.key
                << QString::fromLatin1(k.button);
            QTest::addRow("%s %s date", s.screen, qPrintable(keyName(k.key)))
                << screen << QString::fromLatin1(s.date) << QStringLiteral("01/02/2026") << k.key
                << QString::fromLatin1(k.button);
        }
    }
}

// Each key presses its picture once from the field, whose text stays as it
// was; no date field opens its calendar for it. The picture's tooltip ends
// with the key.
void TestKeyboard::cardKeysFromEveryField()
{
    QFETCH(QString, screen);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QKeySequence, key);
    QFETCH(QString, button);

    // Each row builds a fresh Program, so a picture unplugged in an earlier row never carries
    // over.
    Program p;
    RecordScreen* card = p.card(screen);
    auto* picture = card->findChild<PictureButton*>(button);
    // The picture must exist before Pressed disconnects it; findChild returns null for a wrong
    // name.
    QVERIFY(picture);
    Pressed pressed(picture);
    auto* edit = card->findChild<QLineEdit*>(field);
    edit->setText(text);
    // Mouse focus, unlike Tab focus, leaves the line edit's text unselected, so a key the edit
    // took for itself could not replace the whole text at once.
    edit->setFocus(Qt::MouseFocusReason);
    // The cursor sits inside "Prova", with text on both sides, so a key the edit used to delete
    // toward either end of the line would change the text the next checks compare.
    edit->setCursorPosition(2);

    // The key is sent to the edit itself, so it must get past the focused edit to reach the
    // picture's shortcut.
    QTest::keySequence(edit, key);
    QCOMPARE(pressed.spy.count(), 1);
    QCOMPARE(edit->text(), text);
    // With the pictures unplugged, any dialog recorded here could only come from the field itself,
    // such as a date field's calendar.
    QCOMPARE(p.env.dialogs.opened, QStringList());
    QVERIFY2(picture->toolTip().endsWith(QStringLiteral(" (") + keyName(key) + QLatin1Char(')')),
             qPrintable(picture->toolTip()));
}

void TestKeyboard::gridKeysFromEveryField_data()
{
    // Each screen gets its 3 keys from the grid and from a cell being edited; the summary also
    // gets them from its two date edits: 3 exports × 2 × 3 + 4 × 3 = 30 rows.
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("from"); // "grid", "cell" (a cell being edited), or an edit
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("button");
    for (const char* screen : {"TfrmExpProtocollo", "TfrmExpAtti", "TfrmExpAltri", "TfrmRiepProtocollo"}) {
        QStringList from{QStringLiteral("grid"), QStringLiteral("cell")};
        if (QLatin1String(screen) == QLatin1String("TfrmRiepProtocollo"))
            from << QStringLiteral("txtDataInizio") << QStringLiteral("txtDataFine");
        for (const QString& f : from) {
            for (const KeyRow& k : gridKeys())
                QTest::addRow("%s %s %s", screen, qPrintable(f), qPrintable(keyName(k.key)))
                    << QString::fromLatin1(screen) << f << k.key << QString::fromLatin1(k.button);
        }
    }
}

void TestKeyboard::gridKeysFromEveryField()
{
    QFETCH(QString, screen);
    QFETCH(QString, from);
    QFETCH(QKeySequence, key);
    QFETCH(QString, button);

    Program p;
    QWidget* window = p.gridScreen(screen);
    auto* grid = window->findChild<QTableView*>(QStringLiteral("grdRecords"));
    // The summary's grid is filled only by a search, so a start date is entered and the search is
    // run directly before the grid is used.
    if (screen == QLatin1String("TfrmRiepProtocollo")) {
        auto& summary = static_cast<TfrmRiepProtocollo&>(*window);
        summary.txtDataInizio->setText(QStringLiteral("01/01/2026"));
        summary.cmdTrovaClick();
    }
    // Row 0 is used below, so the grid must have at least one row.
    QVERIFY(grid->model()->rowCount() > 0);
    auto* picture = window->findChild<PictureButton*>(button);
    Pressed pressed(picture);

    QWidget* target = nullptr;
    QString before;
    // The loop looks from column 1 onward for the first column that row 0 lets you edit; an
    // editable one must exist.
    int column = 1;
    while (!(grid->model()->flags(grid->model()->index(0, column)) & Qt::ItemIsEditable))
        ++column;
    if (from == QLatin1String("grid") || from == QLatin1String("cell")) {
        const QModelIndex cell = grid->model()->index(0, column);
        before = cell.data().toString();
        // The grid takes the focus before the cell becomes current, so the key goes to the grid
        // with that cell selected.
        grid->setFocus(Qt::MouseFocusReason);
        grid->setCurrentIndex(cell);
        target = grid;
        if (from == QLatin1String("cell")) {
            // Opening the editor moves the focus into it, so the key target becomes the editor,
            // which must be a line edit.
            grid->edit(cell);
            target = QApplication::focusWidget();
            QVERIFY(qobject_cast<QLineEdit*>(target));
        }
    } else {
        auto* edit = window->findChild<QLineEdit*>(from);
        edit->setFocus(Qt::MouseFocusReason);
        before = edit->text();
        target = edit;
    }

    QTest::keySequence(target, key);
    QCOMPARE(pressed.spy.count(), 1);
    // A line edit (the cell editor or a date edit) must keep its text; from the bare grid, the
    // cell's model data must stay as it was, meaning the key neither started an edit nor typed
    // into it.
    if (auto* edit = qobject_cast<QLineEdit*>(target))
        QCOMPARE(edit->text(), before);
    else
        QCOMPARE(grid->model()->index(0, column).data().toString(), before);
    QVERIFY2(picture->toolTip().endsWith(QStringLiteral(" (") + keyName(key) + QLatin1Char(')')),
             qPrintable(picture->toolTip()));
}

// The fault as it was met: Ctrl+U in a filled field emptied it and opened
// nothing.
void TestKeyboard::numberingFromAFilledField()
{
    Program p;
    // Here the pictures stay connected, so Ctrl+U runs the numbering action and the dialog list
    // records what it opens.
    auto* reg = static_cast<TfrmProtocollo*>(p.card(QStringLiteral("protocollo")));
    reg->txtCategoria->setFocus(Qt::MouseFocusReason);
    // The field is emptied first, so the characters typed below make up its whole text.
    reg->txtCategoria->clear();
    typeText(reg->txtCategoria, QStringLiteral("Prova"));
    // keyClick with ControlModifier sends the key as a user presses it, instead of as a sequence.
    QTest::keyClick(reg->txtCategoria, Qt::Key_U, Qt::ControlModifier);
    QCOMPARE(p.env.dialogs.opened, QStringList{QStringLiteral("TfrmNumerazione")});
    QCOMPARE(reg->txtCategoria->text(), QStringLiteral("Prova"));
}

void TestKeyboard::enterAndSpacePressAFocusedButton_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    // Ten buttons × three keys (Return, keypad Enter, Space) make 30 rows.
    const char* cases[][2] = {{"search", "btnCerca"},      {"search", "btnAnnulla"},
                              {"search list", "btnTrova"}, {"search list", "btnStampa"},
                              {"pending", "btnTrova"},     {"pending", "btnChiudi"},
                              {"login", "cmdOK"},          {"login", "btnCambiaPassword"},
                              {"password", "cmdOK"},       {"card", "btnSfoglia"}};
    for (const auto& c : cases) {
        for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Space)})
            QTest::addRow("%s %s %s", c[0], c[1], qPrintable(QKeySequence(key).toString()))
                << QString::fromLatin1(c[0]) << QString::fromLatin1(c[1]) << key;
    }
}

void TestKeyboard::enterAndSpacePressAFocusedButton()
{
    QFETCH(QString, window);
    QFETCH(QString, button);
    QFETCH(int, key);

    Program p;
    // own holds only the windows built in this test; the login, password and card windows come
    // from the environment's screens.
    std::unique_ptr<QWidget> own;
    QWidget* w = nullptr;
    if (window == QLatin1String("search") || window == QLatin1String("search list")) {
        auto* search = new TfrmTrovaAtti(p.env.ctx);
        own.reset(search);
        if (window == QLatin1String("search list")) {
            search->show();
            // The search runs directly after show so the result panel is up; btnTrova and
            // btnStampa are checked for visibility below.
            search->btnCercaClick(); // the result panel
        }
        w = search;
    } else if (window == QLatin1String("pending")) {
        own = std::make_unique<TfrmDaRegistrare>(p.env.ctx);
        w = own.get();
    } else if (window == QLatin1String("login")) {
        auto* login = p.env.screens().frmPassword;
        login->show();                                     // opening empties the entry
        typeText(login->txtPassword, QStringLiteral("x")); // OK is on once something is typed
        w = login;
    } else if (window == QLatin1String("password")) {
        auto* change = p.env.screens().frmCambiaPassword;
        change->show(); // opening empties the entries
        for (QLineEdit* e : change->findChildren<QLineEdit*>())
            e->setText(QStringLiteral("x"));
        w = change;
    } else {
        w = p.card(QStringLiteral("atti"));
    }
    // Shown again for every case; the search and pending windows built above have not been shown
    // until this point.
    w->show();
    Program::activate(w);
    auto* target = w->findChild<QPushButton*>(button);
    // A hidden or disabled button takes no key, so the row would prove nothing without this check.
    QVERIFY(target && target->isVisible() && target->isEnabled());
    Pressed pressed(target);
    // Tab focus is how a keyboard user reaches a button.
    target->setFocus(Qt::TabFocusReason);
    QVERIFY(target->hasFocus());

    // Qt::Key_Enter is the keypad Enter, so it is sent with KeypadModifier; Return and Space are
    // sent with no modifier.
    QTest::keyClick(target, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QCOMPARE(pressed.spy.count(), 1);
}

// Escape in a calendar date field leaves the calendar shut, also when it
// follows the Escape that closed the register summary.
void TestKeyboard::escapeInADateFieldOpensNoCalendar()
{
    Program p;
    auto* reg = static_cast<TfrmProtocollo*>(p.card(QStringLiteral("protocollo")));
    const QString date = reg->txtDataReg->text();
    reg->txtDataReg->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(reg->txtDataReg, Qt::Key_Escape);
    // Nothing was opened, so Escape in the date field did not bring up its calendar.
    QCOMPARE(p.env.dialogs.opened, QStringList());
    QCOMPARE(reg->txtDataReg->text(), date);

    bool closed = false;
    // When the summary dialog is opened, this handler shows it, activates it and sends Escape to
    // its focus widget. closed is set only if the dialog then hides; an early return leaves it
    // false, and the QVERIFY below fails.
    p.env.dialogs.handlers.insert(QStringLiteral("TfrmRiepProtocollo"), [&closed](QDialog& d) {
        d.show();
        d.activateWindow();
        if (!QTest::qWaitForWindowActive(&d) || !d.focusWidget()) return;
        QTest::keyClick(d.focusWidget(), Qt::Key_Escape);
        closed = !d.isVisible();
    });
    // Ctrl+R from the date field opens the summary through the register's connected picture.
    QTest::keyClick(reg->txtDataReg, Qt::Key_R, Qt::ControlModifier);
    QVERIFY(closed);
    // The card is activated again after the dialog closes, so the next key goes to wherever the
    // focus came back to in the card.
    Program::activate(reg);
    // The key goes to QApplication::focusWidget rather than to txtDataReg, so it tests the field
    // that really holds the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // The list still holds only the summary: the second Escape added no calendar.
    QCOMPARE(p.env.dialogs.opened, QStringList{QStringLiteral("TfrmRiepProtocollo")});
    QCOMPARE(reg->txtDataReg->text(), date);
}

// After the warning for the missing mail type the focus is on "In entrata",
// and the radio button shows it.
void TestKeyboard::focusShowsWhereAWarningPutsIt()
{
    Program p;
    auto* reg = static_cast<TfrmProtocollo*>(p.card(QStringLiteral("protocollo")));
    // Unchecking the checked button of an auto-exclusive group is refused, so auto-exclusive is
    // turned off while it is unchecked, leaving all three mail types unchecked.
    for (QRadioButton* r : {reg->optEntrata, reg->optUscita, reg->optInterna}) {
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
    reg->txtNote->setFocus(Qt::MouseFocusReason);
    // The picture of the radio button without the focus is the baseline; a different picture after
    // the warning means its focus mark is drawn.
    const QImage unfocused = reg->optEntrata->grab().toImage();
    // Ctrl+S runs the connected save action, which stops at the missing mail type with a warning.
    QTest::keyClick(reg->txtNote, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(p.env.messages.last().contains(QStringLiteral("la tipologia di posta")));
    QVERIFY(reg->optEntrata->hasFocus());
    QVERIFY(reg->optEntrata->grab().toImage() != unfocused);
}

// The launcher opens with its first archive button focused, and shows it.
void TestKeyboard::launcherShowsItsFocusAtOnce()
{
    Program p;
    TfrmAvvio* launcher = p.env.screens().frmAvvio;
    launcher->present();
    Program::activate(launcher);
    QVERIFY(launcher->btnPosta->hasFocus());
    // The button is captured while focused; once the focus moves to btnAtti its picture must
    // change, which proves a focus mark was drawn while it had the focus.
    const QImage focused = launcher->btnPosta->grab().toImage();
    launcher->btnAtti->setFocus(Qt::OtherFocusReason);
    QVERIFY(launcher->btnPosta->grab().toImage() != focused);
}

void TestKeyboard::checkersGiveTheFocusBack_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("checker");
    // Each row names the picture, a code to put in its field and the checker dialog that picture
    // opens; the "01" or "02" suffix of the button picks the field.
    QTest::newRow("tax code, first") << "btnCodFisc01"
                                     << "RSSMRA80A01H501U"
                                     << "TfrmCodFisc";
    QTest::newRow("VAT number, second") << "btnCodFisc02"
                                        << "01234567890"
                                        << "TfrmPartitaIva";
}

// The checker closes itself after its verdict; the deeds window is active
// again, the focus in the code that was checked, and the keys work.
void TestKeyboard::checkersGiveTheFocusBack()
{
    QFETCH(QString, button);
    QFETCH(QString, code);
    QFETCH(QString, checker);

    Program p;
    auto* deeds = static_cast<TfrmAtti*>(p.card(QStringLiteral("atti")));
    QLineEdit* field = button.endsWith(QLatin1String("01")) ? deeds->txtCodFisc01 : deeds->txtCodFisc02;
    field->setText(code);
    deeds->txtAtto->setFocus(Qt::MouseFocusReason); // the picture takes no focus
    // When the checker is opened, the handler activates it and presses Space on btnControlla; by
    // the test's own comment, the checker then closes itself after its verdict.
    p.env.dialogs.handlers.insert(checker, [](QDialog& d) {
        d.show();
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QPushButton* check = d.findChild<QPushButton*>(QStringLiteral("btnControlla"));
        QTest::keyClick(check, Qt::Key_Space);
    });
    // The picture stays connected here, so click() opens the checker through its action.
    deeds->findChild<PictureButton*>(button)->click();
    QCOMPARE(p.env.dialogs.opened, QStringList{checker});
    // After the checker closes, the deeds window must be active again and the focus must be in the
    // field that was checked, not in txtAtto, where it was before.
    QCOMPARE(QApplication::activeWindow(), static_cast<QWidget*>(deeds));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
    // Ctrl+F sent to the field opens the search window, which shows that the keys work from the
    // focus given back.
    QTest::keyClick(field, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(p.env.dialogs.opened.last(), QStringLiteral("TfrmTrovaAtti"));
}

QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
