// The calendar and the two checker dialogs, driven as a user drives them.

#include "support/TestSupport.h"

#include "screens/TfrmAltri.h"
#include "screens/TfrmAtti.h"
#include "screens/TfrmMenuProtocollo.h"
#include "screens/TfrmProtocollo.h"
#include "shell/ScreenConventions.h"
#include "shell/TfrmAvvio.h"
#include "shell/Widgets.h"
#include "storage/FieldCodec.h"
#include "tools/TfrmCalendario.h"
#include "tools/TfrmCodFisc.h"
#include "tools/TfrmPartitaIva.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Shows a dialog without its modal loop, as the user would see it.
template <class T> void present(T& dialog)
{
    // Shown without exec() so the test keeps control; waiting for exposure lets the later
    // visibility and focus checks see a mapped window.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
}

// The calendar date fields of the three card screens, by tag.
struct DateField {
    // The exact tag the calendar must receive from this field.
    const char* tag;
    const char* screen; // objectName of the card screen
    // objectName of the QLineEdit on that screen.
    const char* field;
};
// Row order matters: calendarFromEveryDateField indexes this table and sentinelDateFields' result
// by the same row number.
constexpr DateField kDateFields[] = {
    {"datareg", "frmProtocollo", "txtDataReg"}, {"datasti", "frmAtti", "txtDataSti"},
    {"datareg_atto", "frmAtti", "txtDataReg"},  {"datasca_atto", "frmAtti", "txtDataSca"},
    {"datapro", "frmAltri", "txtDataPro"},      {"datades", "frmAltri", "txtDataDes"},
};

// Any name other than the first two resolves to frmAltri, so a misspelled screen name silently
// picks that screen.
QWidget* cardScreen(Screens& s, const char* name)
{
    const QString n = QString::fromLatin1(name);
    if (n == QLatin1String("frmProtocollo")) return s.frmProtocollo;
    if (n == QLatin1String("frmAtti")) return s.frmAtti;
    return s.frmAltri;
}

QLineEdit* dateField(Screens& s, const DateField& f)
{
    // findChild returns null when no child has that objectName; callers check for it.
    return cardScreen(s, f.screen)->findChild<QLineEdit*>(QString::fromLatin1(f.field));
}

// Differs from the date the handlers import, so a write into the wrong field shows up as a changed
// sentinel.
const QString kSentinel = QStringLiteral("31/12/1999");

// Every calendar date field of the card screens, in table order, each holding
// the sentinel; a field that cannot be found is null.
QList<QLineEdit*> sentinelDateFields(Screens& s)
{
    QList<QLineEdit*> fields;
    for (const DateField& f : kDateFields) {
        QLineEdit* field = dateField(s, f);
        // A missing field is still appended as null, which keeps indices aligned with kDateFields;
        // the caller fails on the null.
        if (field) field->setText(kSentinel);
        fields.append(field);
    }
    return fields;
}

// The register screen of 2026, opened from the launcher.
TfrmProtocollo* openRegister(TestEnvironment& env)
{
    Screens& s = env.createScreens();
    // The launcher must be shown before its tile is clicked; the year is set before Apri, which
    // opens the register for that year.
    s.frmAvvio->present();
    s.frmAvvio->imgPosta->click();
    s.frmMenuProtocollo->txtAnnoPreventivi->setText(QStringLiteral("2026"));
    s.frmMenuProtocollo->btnApriPreventivi->click();
    return s.frmProtocollo;
}

} // namespace

class TestTools final : public QObject {
    Q_OBJECT
private slots:
    void calendarOpensOnToday();
    void calendarHandsBackTheDateForItsTag_data();
    void calendarHandsBackTheDateForItsTag();
    void calendarWithoutAKnownTagStaysOpen_data();
    void calendarWithoutAKnownTagStaysOpen();
    void calendarAnnullaWritesNothing();
    void calendarFromTheRegisterScreen();
    void calendarFromEveryDateField();

    void taxCodeTyping();
    void taxCodeCheck_data();
    void taxCodeCheck();
    void vatNumberTyping();
    void vatNumberCheck_data();
    void vatNumberCheck();
    void checkersAreNamedForAssistiveTechnology();
};

void TestTools::calendarOpensOnToday()
{
    TestEnvironment env;
    // A late hour on a fixed day shows that the calendar's initial date comes from the
    // environment's clock, not the system's.
    env.clock.current = QDateTime(QDate(2031, 3, 4), QTime(23, 59));
    TfrmCalendario cal(env.ctx);
    QCOMPARE(cal.calAppuntamenti->selectedDate(), QDate(2031, 3, 4));
    QCOMPARE(cal.windowTitle(), QStringLiteral(" Importazione data"));
    QCOMPARE(cal.lblMemory()->text(), QStringLiteral("lblMemory"));
}

void TestTools::calendarHandsBackTheDateForItsTag_data()
{
    QTest::addColumn<QString>("tag");
    // One row per table entry, named by its tag, so every known tag gets an import check.
    for (const DateField& f : kDateFields)
        QTest::newRow(f.tag) << QString::fromLatin1(f.tag);
    // Tags compare after trimming blanks.
    QTest::newRow("blanks around") << QStringLiteral(" datasca_atto ");
}

void TestTools::calendarHandsBackTheDateForItsTag()
{
    QFETCH(QString, tag);
    TestEnvironment env;
    TfrmCalendario cal(env.ctx);
    cal.setTag(tag);
    present(cal);
    // No date is chosen until Importa succeeds.
    QVERIFY(cal.chosenDate().isNull());
    // A day of another month, picked on the calendar.
    cal.calAppuntamenti->setSelectedDate(QDate(2024, 3, 5));
    cal.btnImportaData->click();

    QVERIFY(!cal.isVisible());
    QCOMPARE(cal.result(), int(QDialog::Accepted));
    QCOMPARE(cal.chosenDate(), QDate(2024, 3, 5));
}

void TestTools::calendarWithoutAKnownTagStaysOpen_data()
{
    QTest::addColumn<QString>("tag");
    // A null QString means setTag is never called (see the check further down), unlike the empty
    // string set in the next row.
    QTest::newRow("no tag set") << QString();
    QTest::newRow("empty") << QStringLiteral("");
    // Tags compare case-sensitively, and a prefix or an extended tag does not match; only
    // surrounding blanks are ignored.
    QTest::newRow("other case") << QStringLiteral("DataReg");
    QTest::newRow("another dialog's tag") << QStringLiteral("protocollo");
    QTest::newRow("part of a tag") << QStringLiteral("datareg_");
}

void TestTools::calendarWithoutAKnownTagStaysOpen()
{
    QFETCH(QString, tag);
    TestEnvironment env;
    TfrmCalendario cal(env.ctx);
    if (!tag.isNull()) cal.setTag(tag);
    present(cal);
    // With no known tag Importa does nothing: the dialog stays open and no date is chosen.
    cal.btnImportaData->click();
    QVERIFY(cal.isVisible());
    QVERIFY(cal.chosenDate().isNull());
    // Annulla is the only way out here, and it leaves the result Rejected.
    cal.btnAnnulla->click();
    QVERIFY(!cal.isVisible());
    QCOMPARE(cal.result(), int(QDialog::Rejected));
    QVERIFY(cal.chosenDate().isNull());
}

void TestTools::calendarAnnullaWritesNothing()
{
    TestEnvironment env;
    TfrmCalendario cal(env.ctx);
    cal.setTag(QStringLiteral("datareg"));
    present(cal);
    // A date selected before Annulla is still discarded.
    cal.calAppuntamenti->setSelectedDate(QDate(2024, 3, 5));
    cal.btnAnnulla->click();
    QVERIFY(!cal.isVisible());
    QCOMPARE(cal.result(), int(QDialog::Rejected));
    QVERIFY(cal.chosenDate().isNull());
}

void TestTools::calendarFromTheRegisterScreen()
{
    TestEnvironment env;
    TfrmProtocollo* p = openRegister(env);
    QLineEdit* date = p->txtDataReg;

    // Records the dialog as the handler first sees it, before the handler changes the selection.
    struct Seen {
        QString tag;
        QWidget* owner;
        QDate shown;
        QString field;
    };
    QList<Seen> seen;
    bool import = true;
    // The handler runs in place of the modal loop; the import flag picks which button closes the
    // dialog.
    env.dialogs.handlers.insert(QStringLiteral("TfrmCalendario"), [&](QDialog& d) {
        auto& cal = static_cast<TfrmCalendario&>(d);
        // The field's text is captured while the calendar is open, showing it is unchanged until
        // Importa.
        seen.append({cal.tag(), cal.parentWidget(), cal.calAppuntamenti->selectedDate(), date->text()});
        cal.calAppuntamenti->setSelectedDate(QDate(2024, 3, 5));
        (import ? cal.btnImportaData : cal.btnAnnulla)->click();
    });

    // Any key opens the calendar on today, whatever the field holds.
    date->setText(QStringLiteral("01/01/2000"));
    date->setFocus();
    QTest::keyClick(date, Qt::Key_A);
    QCOMPARE(env.dialogs.opened, QStringList{QStringLiteral("TfrmCalendario")});
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].tag, QStringLiteral("datareg"));
    // The calendar is parented to the register screen.
    QCOMPARE(seen[0].owner, p);
    // The calendar opens on the clock's today, not on the date already in the field.
    QCOMPARE(seen[0].shown, env.clock.today());
    QCOMPARE(seen[0].field, QStringLiteral("01/01/2000"));
    // The imported date is written day first, two digits for day and month, replacing the old
    // text.
    QCOMPARE(date->text(), QStringLiteral("05/03/2024"));
    // Focus returns to the date field after the calendar closes.
    QCOMPARE(p->focusWidget(), date);

    // Enter ends the register's chain here: it opens the calendar too.
    import = false;
    QTest::keyClick(date, Qt::Key_Return);
    // A second opening; with Annulla the field keeps the previously imported text.
    QCOMPARE(seen.size(), 2);
    QCOMPARE(date->text(), QStringLiteral("05/03/2024"));

    // Backspace and Delete empty the field and open nothing.
    QTest::keyClick(date, Qt::Key_Backspace);
    // Backspace clears the whole field, not one character.
    QCOMPARE(date->text(), QString());
    date->setText(QStringLiteral("05/03/2024"));
    QTest::keyClick(date, Qt::Key_Delete);
    QCOMPARE(date->text(), QString());
    // Still the two openings from before: Backspace and Delete open no calendar and show no
    // message.
    QCOMPARE(env.dialogs.opened.size(), 2);
    QVERIFY(env.messages.shown.isEmpty());
}

void TestTools::calendarFromEveryDateField()
{
    // A key in each calendar date field of the three card screens opens the
    // calendar with the field's tag, owned by its screen; Importa fills that
    // field and no other.
    TestEnvironment env;
    Screens& s = env.createScreens();
    QString tagSeen;
    QWidget* ownerSeen = nullptr;
    env.dialogs.handlers.insert(QStringLiteral("TfrmCalendario"), [&](QDialog& d) {
        auto& cal = static_cast<TfrmCalendario&>(d);
        tagSeen = cal.tag();
        ownerSeen = cal.parentWidget();
        cal.calAppuntamenti->setSelectedDate(QDate(2024, 3, 5));
        cal.btnImportaData->click();
    });
    for (int row = 0; row < int(std::size(kDateFields)); ++row) {
        const DateField& f = kDateFields[row];
        // Fresh sentinels each pass, so a date imported on an earlier row cannot hide a wrong
        // write on this one.
        const QList<QLineEdit*> fields = sentinelDateFields(s);
        QVERIFY2(!fields.contains(nullptr), f.field);
        // Any printable key opens the calendar; X is arbitrary.
        QTest::keyClick(fields[row], Qt::Key_X);
        QCOMPARE(tagSeen, QString::fromLatin1(f.tag));
        QCOMPARE(ownerSeen, cardScreen(s, f.screen));
        // Only the field of this row may hold the imported date; every other field must still hold
        // the sentinel.
        for (int i = 0; i < fields.size(); ++i)
            QCOMPARE(fields[i]->text(), i == row ? QStringLiteral("05/03/2024") : kSentinel);
    }
    // Exactly one opening per date field.
    QCOMPARE(env.dialogs.opened.size(), int(std::size(kDateFields)));
}

void TestTools::taxCodeTyping()
{
    TestEnvironment env;
    TfrmCodFisc dlg(env.ctx);
    // A tax code holds 16 characters.
    QCOMPARE(dlg.txtCodFisc->maxLength(), 16);
    present(dlg);
    QCOMPARE(dlg.focusWidget(), dlg.txtCodFisc);

    // Upper case and no blank at either end, keystroke by keystroke.
    QTest::keyClicks(dlg.txtCodFisc, QStringLiteral(" ab c"));
    QCOMPARE(dlg.txtCodFisc->text(), QStringLiteral("ABC"));
    // Upper-casing covers ASCII letters only, so the non-ASCII letter is kept as typed, matching
    // field::asciiUpper further down.
    typeCharacter(dlg.txtCodFisc, QChar(0x00E8)); // è stays as typed
    QCOMPARE(dlg.txtCodFisc->text(), QString::fromUtf8("ABCè"));

    // Editing in the middle keeps the cursor where the user is typing.
    dlg.txtCodFisc->setText(QStringLiteral("RSSMRA"));
    // Inserting at 3 gives "RSS" + "XY" + "MRA"; the cursor ends at 3 + 2 = 5, after the inserted
    // text.
    dlg.txtCodFisc->setCursorPosition(3);
    QTest::keyClicks(dlg.txtCodFisc, QStringLiteral("xy"));
    QCOMPARE(dlg.txtCodFisc->text(), QStringLiteral("RSSXYMRA"));
    QCOMPARE(dlg.txtCodFisc->cursorPosition(), 5);

    // Enter moves to Controlla without pressing it; Enter there presses it.
    QTest::keyClick(dlg.txtCodFisc, Qt::Key_Return);
    // Return only moves focus; no check has run and the dialog is still open.
    QCOMPARE(dlg.focusWidget(), dlg.btnControlla);
    QVERIFY(env.messages.shown.isEmpty());
    QVERIFY(dlg.isVisible());
    QTest::keyClick(dlg.btnControlla, Qt::Key_Return);
    // The field holds "RSSXYMRA", 8 characters, so the length message is shown.
    QCOMPARE(env.messages.texts(), QStringList{TfrmCodFisc::kWrongLength});
}

void TestTools::taxCodeCheck_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("closes");
    // Stored as int because the data column is declared int.
    const int warning = int(NoticeKind::Warning);
    const int information = int(NoticeKind::Information);
    // Worked out by hand: the odd places are worth 80, the even places 42;
    // 122 mod 26 is 18, the letter S.
    QTest::newRow("valid, typed in lower case")
        << QStringLiteral("rssmra85t10a562s") << TfrmCodFisc::kValid << information << true;
    // A wrong check character is a warning, yet the dialog closes as for a valid code.
    QTest::newRow("last character changed")
        << QStringLiteral("RSSMRA85T10A562T") << TfrmCodFisc::kWrong << warning << true;
    // A length error keeps the dialog open for correction.
    QTest::newRow("fifteen characters")
        << QStringLiteral("RSSMRA85T10A562") << TfrmCodFisc::kWrongLength << warning << false;
    QTest::newRow("empty") << QString() << TfrmCodFisc::kWrongLength << warning << false;
    // Right length but a non-ASCII letter: the code fails the check and the dialog closes.
    QTest::newRow("accented letter") << QString::fromUtf8("RSSMRÀ85T10A562S") << TfrmCodFisc::kWrong
                                     << warning << true;
}

void TestTools::taxCodeCheck()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(int, kind);
    QFETCH(bool, closes);
    TestEnvironment env;
    TfrmCodFisc dlg(env.ctx);
    present(dlg);
    typeText(dlg.txtCodFisc, typed);
    // Focus is put on Controlla as a user reaching the button would, before it is clicked.
    dlg.btnControlla->setFocus();
    dlg.btnControlla->click();

    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].form, ShownMessage::Notice);
    QCOMPARE(int(env.messages.shown[0].kind), kind);
    QCOMPARE(env.messages.last(), message);
    // Only a length error keeps the dialog open, and then focus goes back to the field.
    QCOMPARE(dlg.isVisible(), !closes);
    if (!closes) QCOMPARE(dlg.focusWidget(), dlg.txtCodFisc);
    // The checker never changes what it was given.
    QCOMPARE(dlg.txtCodFisc->text(), field::asciiUpper(typed));
}

void TestTools::vatNumberTyping()
{
    TestEnvironment env;
    TfrmPartitaIva dlg(env.ctx);
    present(dlg);
    // The field has focus once the dialog is shown.
    QCOMPARE(dlg.focusWidget(), dlg.txtPartitaIva);
    // Eleven digits at most, typed or pasted; a pasted letter is refused.
    QTest::keyClicks(dlg.txtPartitaIva, QStringLiteral("123456789012"));
    // The twelfth typed digit is refused.
    QCOMPARE(dlg.txtPartitaIva->text(), QStringLiteral("12345678901"));
    dlg.txtPartitaIva->clear();
    dlg.txtPartitaIva->insert(QStringLiteral("12a"));
    // A paste containing a letter is refused whole, not filtered, so the field stays empty.
    QCOMPARE(dlg.txtPartitaIva->text(), QString());
    // A longer number handed over whole can be shortened, not lengthened.
    dlg.txtPartitaIva->setText(QStringLiteral("1234567890123"));
    QTest::keyClick(dlg.txtPartitaIva, Qt::Key_Backspace);
    QTest::keyClick(dlg.txtPartitaIva, Qt::Key_4);
    // Backspace shortens to 12 digits, but typing 4 is refused while the text is longer than 11.
    QCOMPARE(dlg.txtPartitaIva->text(), QStringLiteral("123456789012"));
    dlg.txtPartitaIva->clear();
    QTest::keyClicks(dlg.txtPartitaIva, QStringLiteral("12a 3-B4"));
    // Letters, blanks and dashes are dropped keystroke by keystroke, leaving only the digits.
    QCOMPARE(dlg.txtPartitaIva->text(), QStringLiteral("1234"));
    QTest::keyClick(dlg.txtPartitaIva, Qt::Key_Left);
    // Left moves before the 4, so Backspace removes the 3.
    QTest::keyClick(dlg.txtPartitaIva, Qt::Key_Backspace);
    QCOMPARE(dlg.txtPartitaIva->text(), QStringLiteral("124"));
    QTest::keyClick(dlg.txtPartitaIva, Qt::Key_Return);
    QCOMPARE(dlg.focusWidget(), dlg.btnControlla);
    QVERIFY(env.messages.shown.isEmpty());
    QTest::keyClick(dlg.btnControlla, Qt::Key_Return);
    // "124" has 3 digits, so Controlla reports the length.
    QCOMPARE(env.messages.texts(), QStringList{TfrmPartitaIva::kWrongLength});
}

void TestTools::vatNumberCheck_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("closes");
    // A valid number's message is this prefix followed by the office name, if any, and a period.
    const QString valid = TfrmPartitaIva::kValid;
    // Ten digits with the office code in the last three, then the check digit
    // the test works out itself.
    auto complete = [](const QString& ten) {
        // Worked example for "1234567058": digits at even places sum to 1+3+5+7+5 = 21, the
        // odd-place digits 2,4,6,0,8 doubled give 4,8,12,0,16 with digit sums 4+8+3+0+7 = 22, so
        // the total is 43 and the check digit is (10 - 3) % 10 = 7.
        int sum = 0;
        for (int i = 0; i < 10; ++i) {
            const int d = ten[i].digitValue();
            // A doubled digit above 9 counts as the sum of its digits: 8 doubles to 16, which
            // counts as 7.
            sum += i % 2 == 0 ? d : (2 * d) / 10 + (2 * d) % 10;
        }
        // The outer % 10 turns a total that is already a multiple of 10 into 0 rather than 10.
        return ten + QString::number((10 - sum % 10) % 10);
    };
    QTest::newRow("Roma 1") << complete(QStringLiteral("1234567058")) << valid + QStringLiteral("Roma 1.")
                            << true;
    QTest::newRow("120 like 101") << complete(QStringLiteral("7654321120"))
                                  << valid + QStringLiteral("Bologna 2.") << true;
    QTest::newRow("Forlì") << complete(QStringLiteral("0000001040")) << valid + QString::fromUtf8("Forlì.")
                           << true;
    // An office code absent from the table still validates, with no name before the period.
    QTest::newRow("office not in the table")
        << complete(QStringLiteral("1234567110")) << valid + QStringLiteral(".") << true;
    // All zeros sum to 0, so the check digit 0 is correct and no office name is added.
    QTest::newRow("eleven zeros") << QStringLiteral("00000000000") << valid + QStringLiteral(".") << true;
    QString wrong = complete(QStringLiteral("1234567058"));
    // From the worked example the correct digit is 7, so this sets it to 8.
    wrong[10] = QChar(u'0' + (wrong[10].digitValue() + 1) % 10);
    QTest::newRow("last digit changed") << wrong << TfrmPartitaIva::kWrong << true;
    QTest::newRow("ten digits") << QStringLiteral("1234567058") << TfrmPartitaIva::kWrongLength << false;
    // A longer number handed over by the deeds screen is too long, not checked
    // on its first eleven digits.
    QTest::newRow("twelve digits") << complete(QStringLiteral("1234567058")) + QLatin1Char('3')
                                   << TfrmPartitaIva::kWrongLength << false;
    QTest::newRow("empty") << QString() << TfrmPartitaIva::kWrongLength << false;
}

void TestTools::vatNumberCheck()
{
    QFETCH(QString, number);
    QFETCH(QString, message);
    QFETCH(bool, closes);
    TestEnvironment env;
    TfrmPartitaIva dlg(env.ctx);
    // setText bypasses the typing filter, so lengths the user could not type reach the check.
    dlg.txtPartitaIva->setText(number); // as the deeds screen fills it
    present(dlg);
    dlg.btnControlla->setFocus();
    dlg.btnControlla->click();
    QCOMPARE(env.messages.texts(), QStringList{message});
    const NoticeKind kind =
        message.startsWith(QLatin1String("Il numero")) ? NoticeKind::Information : NoticeKind::Warning;
    QCOMPARE(env.messages.shown[0].kind, kind);
    QCOMPARE(dlg.isVisible(), !closes);
    if (!closes) QCOMPARE(dlg.focusWidget(), dlg.txtPartitaIva);
}

void TestTools::checkersAreNamedForAssistiveTechnology()
{
    TestEnvironment env;
    Screens& s = env.createScreens();
    TfrmCodFisc codFisc(env.ctx);
    TfrmPartitaIva partitaIva(env.ctx);
    // The calendar is given a parent, as when it opens from the register screen.
    TfrmCalendario calendario(env.ctx, s.frmProtocollo);
    // Each dialog must have no control left unnamed by unnamedControls.
    for (QWidget* w : std::initializer_list<QWidget*>{&codFisc, &partitaIva, &calendario})
        QCOMPARE(unnamedControls(w), QStringList());
    QCOMPARE(codFisc.txtCodFisc->accessibleName(), QStringLiteral("Codice fiscale"));
    QCOMPARE(partitaIva.txtPartitaIva->accessibleName(), QStringLiteral("Partita IVA"));
    // The calendar's own parts too, each with a name of its own.
    for (QWidget* w : calendario.calAppuntamenti->findChildren<QWidget*>()) {
        // Only buttons and line edits inside the calendar widget are checked; the failure message
        // names the widget's class.
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w))
            QVERIFY2(!w->accessibleName().isEmpty(), w->metaObject()->className());
    }
}

// The moc include is needed because TestTools, a Q_OBJECT, is declared in this .cpp.
QTEST_MAIN(TestTools)
#include "test_tools.moc"
