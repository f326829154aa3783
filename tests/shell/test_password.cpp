/*
 * Tests the password scrambler on its own and then the login and change-password screens against a
 * password file kept in a fresh TestEnvironment for each test. The scrambler tests call
 * ScramblePassword and UnscramblePassword directly and check the shape of the stored text, round
 * trips and which damaged input is tolerated. The screen tests install the file, create the
 * screens, fill fields and press buttons or Return, then check the shown messages, which window is
 * visible and the file's bytes. storedPassword reads the stored value back through IniFile and
 * unscrambles it, so a test can tell whether a change reached the file. typeAndLogin fills the
 * login entry and presses Return in it.
 */
#include "support/TestSupport.h"

#include "shell/PasswordScrambler.h"
#include "shell/TfrmAvvio.h"
#include "shell/TfrmCambiaPassword.h"
#include "shell/TfrmPassword.h"
#include "storage/IniFile.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace password;

class TestPassword final : public QObject {
    Q_OBJECT
private slots:
    void scrambleShape();
    void roundTrip_data();
    void roundTrip();
    void unscrambleTolerances();
    void installedFileHoldsFirstAccessPassword();

    void loginAcceptsAnyLetterCase_data();
    void loginAcceptsAnyLetterCase();
    void wrongPasswordIsRefused();
    void blankEntryKeepsOkDisabled();
    void missingFileNeverMatches();
    void damagedFileGivesReadError();

    void changeRefusesWrongOldPassword();
    void changeRequiresConfirmation();
    void changeStoresNewPassword();
    void changeRefusesCharactersBeyondOneByte();
    void changeOnReadOnlyFileChangesNothing();
    void closingChangeScreenReturnsToEmptyLogin();

private:
    void typeAndLogin(TestEnvironment& env, const QString& text);
    QString storedPassword(const TestEnvironment& env);
};

void TestPassword::scrambleShape()
{
    const QString stored = ScramblePassword(QStringLiteral("PORTONEDIENTRA"));
    // Each input character becomes two hex digits: 14 characters give 28.
    QCOMPARE(stored.size(), 28);
    for (QChar c : stored)
        QVERIFY2((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'), qPrintable(stored));
    // The key runs on: equal characters scramble differently along the text.
    const QString same = ScramblePassword(QStringLiteral("AAAA"));
    // Equal characters must not give four equal hex pairs; at least one pair must differ from the
    // next.
    QVERIFY(same.mid(0, 2) != same.mid(2, 2) || same.mid(2, 2) != same.mid(4, 2));
    QCOMPARE(ScramblePassword(QString()), QString());
}

void TestPassword::roundTrip_data()
{
    QTest::addColumn<QString>("plain");
    QTest::newRow("first access") << QStringLiteral("PORTONEDIENTRA");
    QTest::newRow("digits and symbols") << QStringLiteral("12!? _#");
    QTest::newRow("latin-1 letters") << QStringLiteral("ÀÈÌÒÙ àèìòù");
    // Control characters and 0xFF check that every one-byte value survives the round trip.
    QTest::newRow("control and high bytes") << QString::fromLatin1("\x01\x7F\xFF");
    // 300 characters, far longer than the other rows, check a long text.
    QTest::newRow("long") << QString(300, QLatin1Char('Z'));
}

void TestPassword::roundTrip()
{
    QFETCH(QString, plain);
    QCOMPARE(UnscramblePassword(ScramblePassword(plain)), plain);
}

void TestPassword::unscrambleTolerances()
{
    const QString stored = ScramblePassword(QStringLiteral("ABC"));
    // Lowercase hex is read as well as uppercase.
    QCOMPARE(UnscramblePassword(stored.toLower()), QStringLiteral("ABC"));
    QCOMPARE(UnscramblePassword(stored + QLatin1Char('7')), QStringLiteral("ABC")); // odd digit ignored
    // A character that is not a hex digit throws ConversionError, and so does a blank inside a
    // pair.
    QVERIFY_THROWS_EXCEPTION(ConversionError, UnscramblePassword(QStringLiteral("0G")));
    QVERIFY_THROWS_EXCEPTION(ConversionError, UnscramblePassword(stored.left(2) + QStringLiteral(" 1")));
    // Only the low byte of a character is kept.
    QCOMPARE(UnscramblePassword(ScramblePassword(QString(QChar(0x20AC)))), QString(QChar(0xAC)));
}

void TestPassword::installedFileHoldsFirstAccessPassword()
{
    TestEnvironment env;
    env.installPasswordFile();
    QCOMPARE(storedPassword(env), QStringLiteral("PORTONEDIENTRA"));
}

QString TestPassword::storedPassword(const TestEnvironment& env)
{
    // Reads the value at kSection/kKey from the file named kFileName and unscrambles it; damaged
    // hex throws ConversionError, as it does in UnscramblePassword.
    return UnscramblePassword(IniFile(env.file(kFileName)).value(kSection, kKey));
}

void TestPassword::typeAndLogin(TestEnvironment& env, const QString& text)
{
    TfrmPassword* login = env.screens().frmPassword;
    // setText fills the entry without typing, then Return in the entry tries the login.
    login->txtPassword->setText(text);
    QTest::keyClick(login->txtPassword, Qt::Key_Return);
}

void TestPassword::loginAcceptsAnyLetterCase_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("opens");
    // Letter case and surrounding blanks, spaces or tabs, do not count; an accented letter or a
    // prefix of the password is refused.
    QTest::newRow("lower") << "portonedientra" << true;
    QTest::newRow("upper") << "PORTONEDIENTRA" << true;
    QTest::newRow("mixed with blanks") << "  PortoneDiEntra \t" << true;
    QTest::newRow("accented letter") << "portonedièntra" << false;
    QTest::newRow("prefix") << "portonedi" << false;
}

void TestPassword::loginAcceptsAnyLetterCase()
{
    QFETCH(QString, entry);
    QFETCH(bool, opens);
    TestEnvironment env;
    env.installPasswordFile();
    Screens& s = env.createScreens();
    s.frmPassword->show();
    typeAndLogin(env, entry);
    // A match shows the launcher, hides the login and shows no message; a refusal does the reverse
    // and shows a message.
    QCOMPARE(s.frmAvvio->isVisible(), opens);
    QCOMPARE(s.frmPassword->isVisible(), !opens);
    QCOMPARE(env.messages.shown.isEmpty(), opens);
}

void TestPassword::wrongPasswordIsRefused()
{
    TestEnvironment env;
    env.installPasswordFile();
    Screens& s = env.createScreens();
    s.frmPassword->show();
    s.frmPassword->txtPassword->setText(QStringLiteral("sbagliata"));
    s.frmPassword->cmdOK->click();
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].form, ShownMessage::Plain);
    QCOMPARE(env.messages.last(), QStringLiteral("Attenzione: password errata."));
    // The refused entry is emptied, ready for another try.
    QCOMPARE(s.frmPassword->txtPassword->text(), QString());
    QVERIFY(!s.frmAvvio->isVisible());
}

void TestPassword::blankEntryKeepsOkDisabled()
{
    TestEnvironment env;
    env.installPasswordFile();
    Screens& s = env.createScreens();
    s.frmPassword->show();
    QVERIFY(!s.frmPassword->cmdOK->isEnabled());
    // Three blanks still count as an empty entry, so OK stays off.
    QTest::keyClicks(s.frmPassword->txtPassword, QStringLiteral("   "));
    QVERIFY(!s.frmPassword->cmdOK->isEnabled());
    // Return with a blank entry shows nothing, so the key does not get around the disabled OK.
    QTest::keyClick(s.frmPassword->txtPassword, Qt::Key_Return);
    QVERIFY(env.messages.shown.isEmpty());
    QTest::keyClicks(s.frmPassword->txtPassword, QStringLiteral("x"));
    QVERIFY(s.frmPassword->cmdOK->isEnabled());
}

void TestPassword::missingFileNeverMatches()
{
    // No password file is installed, so even the first-access password is refused, and the attempt
    // does not create the file.
    TestEnvironment env;
    Screens& s = env.createScreens();
    s.frmPassword->show();
    typeAndLogin(env, QStringLiteral("portonedientra"));
    QCOMPARE(env.messages.last(), TfrmPassword::kWrongPassword);
    QVERIFY(!QFile::exists(env.file(kFileName)));
}

void TestPassword::damagedFileGivesReadError()
{
    TestEnvironment env;
    // The stored value is not valid hex text, so unscrambling fails and the read error is shown
    // instead of the wrong-password message.
    const QByteArray damaged = "[Accesso]\r\nValore=12XZ\r\n";
    env.write(kFileName, damaged);
    Screens& s = env.createScreens();
    s.frmPassword->show();
    typeAndLogin(env, QStringLiteral("abc"));
    QCOMPARE(env.messages.last(), TfrmPassword::kReadError);
    // After a read error the entry keeps what was typed, and the file's bytes are left unchanged.
    QCOMPARE(s.frmPassword->txtPassword->text(), QStringLiteral("abc"));
    QCOMPARE(env.read(kFileName), damaged);
}

void TestPassword::changeRefusesWrongOldPassword()
{
    TestEnvironment env;
    env.installPasswordFile();
    Screens& s = env.createScreens();
    s.frmPassword->show();
    // The change button hides the login and shows the change screen.
    s.frmPassword->btnCambiaPassword->click();
    TfrmCambiaPassword* c = s.frmCambiaPassword;
    QVERIFY(c->isVisible());
    QVERIFY(!s.frmPassword->isVisible());
    c->txtPasswordOld->setText(QStringLiteral("vecchia"));
    c->txtPasswordNew->setText(QStringLiteral("nuova"));
    c->txtConferma->setText(QStringLiteral("nuova"));
    c->cmdOK->click();
    QCOMPARE(env.messages.last(), TfrmCambiaPassword::kWrongOld);
    // Only the old-password field is emptied; the new password and its confirmation are kept.
    QCOMPARE(c->txtPasswordOld->text(), QString());
    QCOMPARE(c->txtPasswordNew->text(), QStringLiteral("nuova"));
    QCOMPARE(c->txtConferma->text(), QStringLiteral("nuova"));
    QCOMPARE(storedPassword(env), QStringLiteral("PORTONEDIENTRA"));
}

void TestPassword::changeRequiresConfirmation()
{
    TestEnvironment env;
    env.installPasswordFile();
    Screens& s = env.createScreens();
    s.frmPassword->btnCambiaPassword->click();
    TfrmCambiaPassword* c = s.frmCambiaPassword;
    // The old password is accepted in mixed case; the refusal comes only from the confirmation.
    c->txtPasswordOld->setText(QStringLiteral("PortoneDiEntra"));
    c->txtPasswordNew->setText(QStringLiteral("abc"));
    c->txtConferma->setText(QStringLiteral("ABC")); // case counts in the confirmation
    c->cmdOK->click();
    QCOMPARE(env.messages.last(), TfrmCambiaPassword::kNotConfirmed);
    QCOMPARE(c->txtPasswordOld->text(), QStringLiteral("PortoneDiEntra"));
    // The new and confirmation fields are emptied, the old one is kept, and the screen stays open.
    QVERIFY(c->txtPasswordNew->text().isEmpty() && c->txtConferma->text().isEmpty());
    QVERIFY(c->isVisible());
    QCOMPARE(storedPassword(env), QStringLiteral("PORTONEDIENTRA"));
}

void TestPassword::changeStoresNewPassword()
{
    TestEnvironment env;
    env.installPasswordFile();
    Screens& s = env.createScreens();
    s.frmPassword->btnCambiaPassword->click();
    TfrmCambiaPassword* c = s.frmCambiaPassword;
    // OK is off until all three fields hold something.
    QVERIFY(!c->cmdOK->isEnabled());
    // Enter cycles through the three fields and never presses OK.
    QTest::keyClicks(c->txtPasswordOld, QStringLiteral("portonedientra"));
    QTest::keyClick(c->txtPasswordOld, Qt::Key_Return);
    QCOMPARE(c->focusWidget(), c->txtPasswordNew);
    // The new password has blanks around it while its confirmation has none, and they still match;
    // what is stored is "NUOVA1", trimmed and in upper case.
    QTest::keyClicks(c->txtPasswordNew, QStringLiteral(" Nuova1 "));
    QTest::keyClicks(c->txtConferma, QStringLiteral("Nuova1"));
    QVERIFY(c->cmdOK->isEnabled());
    QTest::keyClick(c->txtConferma, Qt::Key_Return);
    // Return in the confirmation field shows no message, so nothing was checked or saved.
    QVERIFY(env.messages.shown.isEmpty());
    c->cmdOK->click();
    QCOMPARE(env.messages.last(), TfrmCambiaPassword::kDone);
    QVERIFY(!c->isVisible());
    QVERIFY(s.frmPassword->isVisible());
    const QString value = IniFile(env.file(kFileName)).value(kSection, kKey);
    // Six stored characters give 12 hex digits.
    QCOMPARE(value.size(), 12);
    QCOMPARE(storedPassword(env), QStringLiteral("NUOVA1"));

    env.messages.shown.clear();
    // The new password is accepted at login in any letter case.
    typeAndLogin(env, QStringLiteral("nUoVa1"));
    QVERIFY(s.frmAvvio->isVisible());
}

void TestPassword::changeRefusesCharactersBeyondOneByte()
{
    TestEnvironment env;
    env.installPasswordFile();
    Screens& s = env.createScreens();
    s.frmPassword->btnCambiaPassword->click();
    TfrmCambiaPassword* c = s.frmCambiaPassword;
    c->txtPasswordOld->setText(QStringLiteral("portonedientra"));
    // "€" does not fit in one byte. The screen refuses it rather than store its low byte as the
    // scrambler would, and the stored password stays as it was.
    c->txtPasswordNew->setText(QStringLiteral("euro€"));
    c->txtConferma->setText(QStringLiteral("euro€"));
    c->cmdOK->click();
    QCOMPARE(env.messages.last(), TfrmCambiaPassword::kUnstorable);
    QVERIFY(c->isVisible());
    QCOMPARE(storedPassword(env), QStringLiteral("PORTONEDIENTRA"));
}

void TestPassword::changeOnReadOnlyFileChangesNothing()
{
    TestEnvironment env;
    env.installPasswordFile();
    const QByteArray before = env.read(kFileName);
    Screens& s = env.createScreens();
    s.frmPassword->btnCambiaPassword->click();
    TfrmCambiaPassword* c = s.frmCambiaPassword;
    {
        ReadOnlyGuard guard(env.file(kFileName));
        // The test is skipped when the platform cannot make the file read-only; the checks below
        // run after the guard's block ends.
        if (!guard.active()) QSKIP("this machine cannot make a file read-only");
        c->txtPasswordOld->setText(QStringLiteral("portonedientra"));
        c->txtPasswordNew->setText(QStringLiteral("altra"));
        c->txtConferma->setText(QStringLiteral("altra"));
        c->cmdOK->click();
    }
    // A failed write shows the change error, keeps the screen and the new password, and leaves the
    // file's bytes as they were.
    QCOMPARE(env.messages.last(), TfrmCambiaPassword::kChangeError);
    QVERIFY(c->isVisible());
    QCOMPARE(c->txtPasswordNew->text(), QStringLiteral("altra"));
    QCOMPARE(env.read(kFileName), before);
}

void TestPassword::closingChangeScreenReturnsToEmptyLogin()
{
    TestEnvironment env;
    env.installPasswordFile();
    const QByteArray before = env.read(kFileName);
    Screens& s = env.createScreens();
    s.frmPassword->show();
    s.frmPassword->txtPassword->setText(QStringLiteral("qualcosa"));
    s.frmPassword->btnCambiaPassword->click();
    s.frmCambiaPassword->txtPasswordOld->setText(QStringLiteral("x"));
    s.frmCambiaPassword->cmdEsci->click();
    QVERIFY(!s.frmCambiaPassword->isVisible());
    QVERIFY(s.frmPassword->isVisible());
    // Going back from the change screen empties the login entry, and the file is not touched.
    QCOMPARE(s.frmPassword->txtPassword->text(), QString());
    QCOMPARE(env.read(kFileName), before);
    // Shown again, the change screen starts empty.
    s.frmPassword->btnCambiaPassword->click();
    // The text left in the old-password field does not survive: the change screen is empty each
    // time it is shown again.
    QCOMPARE(s.frmCambiaPassword->txtPasswordOld->text(), QString());
}

QTEST_MAIN(TestPassword)
#include "test_password.moc"
