/*
 * Exercises the program's shell: the screens made at start-up and their window kinds, the launcher
 * by mouse and keyboard, the per-screen interaction tables, and a few process-wide services.
 * Fixture builds a small window whose controls carry the names that fixtureTable lists, then
 * installs ScreenConventions on it. That lets the status-line, halo, Enter-chain, calendar and
 * digit-only tests drive that one screen with real mouse and key events. The remaining tests build
 * the full set of screens through TestEnvironment, or call shell helpers directly. main builds a
 * FascivoApplication rather than a plain one, because escapedExceptionIsReported casts qApp to
 * that type.
 */
#include "support/TestSupport.h"

#include "archives/ArchiveDefinition.h"
#include "retrieval/TfrmDaRegistrare.h"
#include "screens/TfrmAltri.h"
#include "screens/TfrmAtti.h"
#include "screens/TfrmMenuProtocollo.h"
#include "screens/TfrmProtocollo.h"
#include "shell/FascivoApplication.h"
#include "shell/ScreenConventions.h"
#include "shell/Screens.h"
#include "shell/SystemServices.h"
#include "shell/TMisc.h"
#include "shell/TfrmAvvio.h"
#include "shell/TfrmPassword.h"
#include "shell/Widgets.h"
#include "storage/ArchiveFile.h"
#include "tools/TfrmCalendario.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// A screen built only to exercise the interaction rules.
struct Fixture {
    // Each control is placed apart from the others so mouse moves land on exactly one of them. The
    // window is shown and waited for because hover and focus events only arrive on an exposed
    // window.
    explicit Fixture(const conventions::ScreenTable& table)
    {
        window.setObjectName(QStringLiteral("frmProva"));
        window.resize(600, 300);
        // Line edits are 200×22 at x = 20; the y values 20, 60, 100 and 140 keep them from
        // overlapping.
        auto edit = [this](const char* name, int y) {
            auto* e = new QLineEdit(&window);
            e->setObjectName(QString::fromLatin1(name));
            e->setGeometry(20, y, 200, 22);
            return e;
        };
        first = edit("txtPrimo", 20);
        second = edit("txtSecondo", 60);
        date = edit("txtData", 100);
        digits = edit("txtCifre", 140);
        hinted = new QPushButton(QStringLiteral("Salva"), &window);
        hinted->setObjectName(QStringLiteral("cmdSalva"));
        hinted->setGeometry(300, 20, 80, 30);
        label = new QLabel(QStringLiteral("etichetta"), &window);
        label->setObjectName(QStringLiteral("lblEtichetta"));
        label->setGeometry(300, 100, 100, 20);
        surface = new QWidget(&window);
        surface->setObjectName(QStringLiteral("shpSfondo"));
        surface->setGeometry(300, 150, 100, 100);
        panInfo = new QLabel(&window);
        panInfo->setObjectName(QStringLiteral("panInfo"));
        panInfo->setGeometry(0, 280, 600, 20);
        conventions = new ScreenConventions(&window, table, panInfo);
        conventions->install();
        // Read right after install so that everyScreenHasEveryNameItsTablesGive can check which
        // table names were not found on this window.
        missing = conventions->missingControls();
        // The opener logs each tag it is asked for and returns calendarAnswer as it is at call
        // time, so a test can change the answer midway. The lambda holds this, so the Fixture must
        // stay where it was built.
        conventions->setCalendarOpener([this](const QString& tag) {
            calendarOpened.append(tag);
            return calendarAnswer;
        });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // The default point (5, 5) lies inside any control here, near its top-left corner.
    void move(QWidget* w, QPoint at = QPoint(5, 5)) { QTest::mouseMove(w, at); }

    QWidget window;
    QLineEdit *first, *second, *date, *digits;
    QPushButton* hinted;
    QLabel* label;
    QWidget* surface;
    QLabel* panInfo;
    ScreenConventions* conventions;
    QStringList missing;
    QStringList calendarOpened;
    // Expected back in the field as 05/03/2024.
    std::optional<QDate> calendarAnswer = QDate(2024, 3, 5); // what the calendar hands back
};

// Each name here is a control that Fixture creates. txtData is both hinted and a calendar field
// tagged "dataprova". The two Enter chains are txtPrimo→txtSecondo→txtData and txtCifre→cmdSalva.
// lblEtichetta is left out of every list so that hovering it shows the "no rule" case.
conventions::ScreenTable fixtureTable()
{
    conventions::ScreenTable t;
    t.screen = QStringLiteral("TfrmProva");
    t.idleText = QStringLiteral("Pronto.");
    t.hints = {{QStringLiteral("cmdSalva"), QStringLiteral("Salva la scheda.")},
               {QStringLiteral("txtData"), conventions::kCalendarHint}};
    t.blanking = {QStringLiteral("shpSfondo")};
    t.highlight = conventions::Highlight::Halo;
    t.highlighted = {QStringLiteral("txtPrimo"), QStringLiteral("txtSecondo"), QStringLiteral("txtData")};
    t.enterChains = {{QStringLiteral("txtPrimo"), QStringLiteral("txtSecondo"), QStringLiteral("txtData")},
                     {QStringLiteral("txtCifre"), QStringLiteral("cmdSalva")}};
    t.calendarFields = {{QStringLiteral("txtData"), QStringLiteral("dataprova")}};
    t.digitOnly = {QStringLiteral("txtCifre")};
    return t;
}

// A window whose minimum and maximum sizes are equal cannot be resized.
bool fixedWindow(QWidget* w)
{
    return w->minimumSize() == w->maximumSize();
}

// Answers the next message box as soon as it shows: presses the button whose
// text is `press`, or Escape when `press` is "Esc" or no button has that text,
// so that a missing button fails the test instead of leaving it waiting.
void answerNextBox(const QString& press, QStringList* buttons)
{
    // The question call blocks in the message box's own event loop, so the answer has to come from
    // a timer already running. The timer checks every 20 ms until a box is visible, then stops and
    // deletes itself.
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, press, buttons] {
        QMessageBox* box = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // If several boxes are visible, the last one in top-level order is taken.
            if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) box = b;
        }
        if (!box) return;
        // The timer is stopped before anything is pressed, so a later tick cannot act on the same
        // box a second time.
        timer->stop();
        timer->deleteLater();
        QAbstractButton* chosen = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            // Every button text is recorded, whether or not it is pressed, so the caller can check
            // the full set of buttons.
            buttons->append(b->text());
            if (b->text() == press) chosen = b;
        }
        if (chosen)
            chosen->click();
        else
            QTest::keyClick(box, Qt::Key_Escape);
    });
    timer->start();
}

} // namespace

// QTest runs the private slots in the order they are declared. The first group uses the real
// screens, the second uses the Fixture screen, and the third covers process-wide helpers.
class TestShell final : public QObject {
    Q_OBJECT
private slots:
    void startupCreatesScreensInOrder();
    void pendingListsReadTheirArchivesWhenShown();
    void readOnlyProgramFolderAtStartup();
    void windowKinds();
    void launcherFlow();
    void launcherByKeyboard();
    void yearSelectionCloseFollowsItsTag();
    void everyControlHasAnAccessibleName();

    void statusLineHintsAndBlanking();
    void focusHaloFollowsFocus();
    void enterChainAndCalendarField();
    void digitOnlyFieldRefusesTypingAndPaste();
    void tablesNameOnlyExistingControls();
    void everyScreenHasEveryNameItsTablesGive();
    void mistypedTableNameIsAnError();
    void linkTextColours();

    void shellOpenTargets_data();
    void shellOpenTargets();
    void processFormats();
    void virtualKeyCodes();
    void escapedExceptionIsReported();
    void captionsCarryNoApplicationSuffix();
    void windowsCarryTheProgramIcon();
    void realQuestionHasItalianButtons();
};

void TestShell::startupCreatesScreensInOrder()
{
    TestEnvironment env;
    // Creating the screens must not show any of them.
    Screens& s = env.createScreens();
    QStringList classes;
    for (QWidget* w : s.all()) {
        classes.append(QString::fromLatin1(w->metaObject()->className()));
        QVERIFY2(!w->isVisible(), w->metaObject()->className());
    }
    // The 27 class names are in alphabetical order, except that TfrmPassword and TfrmAvvio come
    // first.
    const QStringList expected{
        "TfrmPassword",      "TfrmAvvio",        "TfrmAllegaCartella", "TfrmAltri",
        "TfrmAtti",          "TfrmCalendario",   "TfrmCambiaPassword", "TfrmCodFisc",
        "TfrmDaCompletare",  "TfrmDaRegistrare", "TfrmExpAltri",       "TfrmExpAtti",
        "TfrmExpProtocollo", "TfrmGuida",        "TfrmInfo",           "TfrmMenuProtocollo",
        "TfrmNumerazione",   "TfrmPartitaIva",   "TfrmProtocollo",     "TfrmRiepProtocollo",
        "TfrmSplash",        "TfrmStampaAltri",  "TfrmStampaAtto",     "TfrmStampaProtocollo",
        "TfrmTrovaAltri",    "TfrmTrovaAtti",    "TfrmTrovaProtocollo"};
    QCOMPARE(classes, expected);
    // Start-up reads no archive: the pending lists read theirs when shown.
    QVERIFY(!QFile::exists(env.file("Atti.pro")));
    QVERIFY(!QFile::exists(env.file("Altri_Documenti.pro")));
    QVERIFY(env.dialogs.opened.isEmpty());
    QVERIFY(env.messages.shown.isEmpty());
}

void TestShell::pendingListsReadTheirArchivesWhenShown()
{
    TestEnvironment env;
    {
        ArchiveFile f;
        // The inner block ends before the screens are created, so the archive file is closed and
        // written by then.
        f.open(env.file("Atti.pro"), 3777);
        Record r(layouts::deeds());
        // One Record is reused and only its flag changes. With the four flags No, Sì, empty and
        // Sì, the pending positions are the 1-based positions 2 and 4. An empty flag does not
        // count as pending.
        for (const QString& flag :
             {QStringLiteral("No"), QStringLiteral("Sì"), QString(), QStringLiteral("Sì")}) {
            r.setText(QStringLiteral("chkDaRegistrare"), flag);
            f.append(r.bytes());
        }
        f.close();
    }
    Screens& s = env.createScreens();
    // The list stays empty until the screen is shown, because the archive is only read at that
    // point.
    QVERIFY(s.frmDaRegistrare->pendingPositions().isEmpty());
    s.frmDaRegistrare->show();
    QCOMPARE(s.frmDaRegistrare->pendingPositions(), (QList<std::int64_t>{2, 4}));
    s.frmDaRegistrare->hide();
}

void TestShell::readOnlyProgramFolderAtStartup()
{
    TestEnvironment env;
    // The guard keeps the folder read-only for as long as it lives. On systems where that cannot
    // be done, the test is skipped rather than passing vacuously.
    ReadOnlyGuard guard(env.folder());
    if (!guard.active()) QSKIP("this machine cannot make a folder read-only");
    // The pending lists cannot create their archives: start-up goes on quietly.
    Screens& s = env.createScreens();
    QCOMPARE(s.all().size(), 27);
    QVERIFY(s.frmDaRegistrare->pendingPositions().isEmpty());
    QVERIFY(env.messages.shown.isEmpty());
    // Nothing may be created in the folder, not even an empty archive.
    QVERIFY(QDir(env.folder()).entryList(QDir::Files).isEmpty());
}

void TestShell::windowKinds()
{
    TestEnvironment env;
    Screens& s = env.createScreens();
    for (QWidget* w : s.all()) {
        const QString name = QString::fromLatin1(w->metaObject()->className());
        // Every title starts with a blank, and the same text serves as the accessible name.
        QVERIFY2(w->windowTitle().startsWith(QLatin1Char(' ')), qPrintable(name));
        QCOMPARE(w->accessibleName(), w->windowTitle());
        // The object name is "frm" followed by the class name after its first four characters, so
        // TfrmAtti gives frmAtti.
        QCOMPARE(w->objectName(), QStringLiteral("frm") + name.mid(4));
        // Full-screen windows keep a 995×692 container and can be resized. Every other window has
        // a fixed size, no close button, and a customised title bar.
        if (auto* full = qobject_cast<FullScreen*>(w)) {
            QCOMPARE(full->container()->size(), QSize(995, 692));
            QVERIFY2(!fixedWindow(w), qPrintable(name));
        } else {
            QVERIFY2(fixedWindow(w), qPrintable(name));
            QVERIFY2(!(w->windowFlags() & Qt::WindowCloseButtonHint), qPrintable(name));
            QVERIFY2(w->windowFlags() & Qt::CustomizeWindowHint, qPrintable(name));
        }
        if (auto* d = qobject_cast<Dialog*>(w)) QCOMPARE(d->lblMemory()->text(), QStringLiteral("lblMemory"));
    }
    QCOMPARE(s.frmPassword->size(), QSize(388, 405));
}

void TestShell::launcherFlow()
{
    TestEnvironment env;
    // The password file is installed before the screens exist, so the password screen can check
    // "PortonediEntra" against it.
    env.installPasswordFile();
    Screens& s = env.createScreens();
    s.frmPassword->show();
    s.frmPassword->txtPassword->setText(QStringLiteral("PortonediEntra"));
    s.frmPassword->cmdOK->click();
    TfrmAvvio* launcher = s.frmAvvio;
    QVERIFY(launcher->isVisible());
    QVERIFY(!s.frmPassword->isVisible());

    // An archive's picture, button and description all open the same screen. Closing that screen
    // must bring the launcher back each time.
    const struct {
        PictureButton* control;
        QWidget* target;
    } tiles[] = {{launcher->imgAtti, s.frmAtti},   {launcher->btnAtti, s.frmAtti},
                 {launcher->infAtti, s.frmAtti},   {launcher->imgAltri, s.frmAltri},
                 {launcher->btnAltri, s.frmAltri}, {launcher->infAltri, s.frmAltri}};
    for (const auto& t : tiles) {
        t.control->click();
        QVERIFY2(t.target->isVisible(), qPrintable(t.control->objectName()));
        QVERIFY(!launcher->isVisible());
        t.target->close(); // the title bar, or the screen's exit button
        QVERIFY(!t.target->isVisible());
        QVERIFY(launcher->isVisible());
    }

    launcher->imgSito->click();
    QCOMPARE(env.opener.urls.size(), 1);
    QCOMPARE(env.opener.urls[0].scheme(), QStringLiteral("https"));

    // Both the exit icon and closing the launcher end the program, so the count goes 0 → 1 → 2.
    QCOMPARE(env.endProgramCalls, 0);
    launcher->imgEsci->click();
    QCOMPARE(env.endProgramCalls, 1);
    launcher->close();
    QCOMPARE(env.endProgramCalls, 2);
}

void TestShell::launcherByKeyboard()
{
    TestEnvironment env;
    Screens& s = env.createScreens();
    TfrmAvvio* launcher = s.frmAvvio;
    // The window must be active, not just visible, before keyboard focus and Tab presses can be
    // checked.
    launcher->showMaximized();
    launcher->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(launcher));

    // The focus starts on the first archive; Tab walks the archive buttons,
    // the care of the archives beneath them, then the icons.
    QCOMPARE(QApplication::focusWidget(), launcher->btnPosta);
    const QList<PictureButton*> order = {launcher->btnAtti,       launcher->btnAltri,     launcher->imgCopia,
                                         launcher->imgRipristina, launcher->imgVerifica,  launcher->imgInfo,
                                         launcher->imgGuida,      launcher->imgCopyright, launcher->imgSito,
                                         launcher->imgEsci,       launcher->btnPosta};
    // Each Tab is sent to whichever widget holds the focus at that moment, so the loop follows the
    // real focus chain. The last entry, btnPosta, shows that the chain wraps back to its start.
    for (PictureButton* expected : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected);
    }

    // Enter and Space press the button that has the focus.
    QTest::keyClick(launcher->btnPosta, Qt::Key_Return);
    QVERIFY(s.frmMenuProtocollo->isVisible());
    s.frmMenuProtocollo->close();
    QVERIFY(launcher->isVisible());
    // The focus is set with the Tab reason so the press is tested on a button that could be
    // reached by Tab.
    launcher->imgEsci->setFocus(Qt::TabFocusReason);
    QTest::keyClick(launcher->imgEsci, Qt::Key_Space);
    QCOMPARE(env.endProgramCalls, 1);
}

void TestShell::yearSelectionCloseFollowsItsTag()
{
    TestEnvironment env;
    Screens& s = env.createScreens();
    s.frmAvvio->showMaximized();
    // Opening from the launcher, by picture or by button, marks the year screen with the tag
    // "avvio". Closing it with that tag goes back to the launcher.
    s.frmAvvio->imgPosta->click();
    TfrmMenuProtocollo* year = s.frmMenuProtocollo;
    QVERIFY(year->isVisible());
    QCOMPARE(year->lblMemory()->text(), QStringLiteral("avvio"));
    year->close();
    QVERIFY(s.frmAvvio->isVisible());
    QVERIFY(!s.frmProtocollo->isVisible());

    s.frmAvvio->btnPosta->click();
    QCOMPARE(year->lblMemory()->text(), QStringLiteral("avvio"));
    // With the tag " protocollo " (blanks included, as the test writes it), closing the year
    // screen opens the protocol screen instead. Closing that screen then returns to the launcher.
    year->lblMemory()->setText(QStringLiteral(" protocollo "));
    year->close();
    QVERIFY(s.frmProtocollo->isVisible());
    QVERIFY(!s.frmAvvio->isVisible());
    s.frmProtocollo->close();
    QVERIFY(s.frmAvvio->isVisible());
}

void TestShell::everyControlHasAnAccessibleName()
{
    TestEnvironment env;
    Screens& s = env.createScreens();
    for (QWidget* w : s.all())
        QVERIFY2(unnamedControls(w).isEmpty(), qPrintable(w->objectName() + QStringLiteral(": ") +
                                                          unnamedControls(w).join(QLatin1Char(' '))));
    // Tying the label to the password field as its buddy gives the field a name for assistive
    // tools.
    QCOMPARE(s.frmPassword->findChild<QLabel*>(QStringLiteral("lblRigo05"))->buddy(),
             s.frmPassword->txtPassword);
    QCOMPARE(s.frmPassword->txtPassword->accessibleName(), QStringLiteral("Immetti la password e premi OK."));
    // One control per action takes the keyboard focus (by Tab only); the
    // tiles' pictures and descriptions repeat their buttons and take none.
    const QList<PictureButton*> tabbed = {
        s.frmAvvio->btnPosta,      s.frmAvvio->btnAtti,     s.frmAvvio->btnAltri, s.frmAvvio->imgCopia,
        s.frmAvvio->imgRipristina, s.frmAvvio->imgVerifica, s.frmAvvio->imgInfo,  s.frmAvvio->imgGuida,
        s.frmAvvio->imgCopyright,  s.frmAvvio->imgSito,     s.frmAvvio->imgEsci};
    for (PictureButton* b : s.frmAvvio->findChildren<PictureButton*>()) {
        QVERIFY(!b->accessibleName().isEmpty());
        QCOMPARE(b->focusPolicy(), tabbed.contains(b) ? Qt::TabFocus : Qt::NoFocus);
        QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
    }
}

void TestShell::statusLineHintsAndBlanking()
{
    Fixture f(fixtureTable());
    // Before the mouse moves, the line shows the table's idle text.
    QCOMPARE(f.panInfo->text(), QStringLiteral("Pronto."));
    f.move(f.label); // no hint, no blanking: unchanged
    QCOMPARE(f.panInfo->text(), QStringLiteral("Pronto."));
    // The hint goes to three places at once: the status line, the tooltip and the accessible
    // description.
    f.move(f.hinted);
    QCOMPARE(f.panInfo->text(), QStringLiteral("Salva la scheda."));
    QCOMPARE(f.hinted->toolTip(), QStringLiteral("Salva la scheda."));
    QCOMPARE(f.hinted->accessibleDescription(), QStringLiteral("Salva la scheda."));
    f.move(f.first); // an edit without a hint leaves the line as it was
    QCOMPARE(f.panInfo->text(), QStringLiteral("Salva la scheda."));
    // shpSfondo is in the blanking list, so hovering it empties the line.
    f.move(f.surface);
    QCOMPARE(f.panInfo->text(), QString());
    f.move(f.hinted);
    // At (590, 10) no child lies under the mouse. The edits end at x = 220, the button and label
    // end by x = 400, and panInfo starts at y = 280, so the window itself receives the move.
    f.move(&f.window, QPoint(590, 10)); // the window itself blanks
    QCOMPARE(f.panInfo->text(), QString());
}

void TestShell::focusHaloFollowsFocus()
{
    Fixture f(fixtureTable());
    // A halo is named "eff" plus the control name after its three-letter prefix, so txtPrimo gives
    // effPrimo.
    auto* haloFirst = f.window.findChild<QWidget*>(QStringLiteral("effPrimo"));
    auto* haloSecond = f.window.findChild<QWidget*>(QStringLiteral("effSecondo"));
    QVERIFY(haloFirst && haloSecond);
    // The halo is the edit's rectangle grown by 4 px on each side. From (20, 20, 200×22) that
    // gives (16, 16, 208×30).
    QCOMPARE(haloFirst->geometry(), QRect(16, 16, 208, 30));
    // Showing the window may already have given the first edit the focus, in which case its halo
    // is visible.
    QVERIFY(!haloFirst->isVisible() || f.first->hasFocus());
    f.first->setFocus();
    // QTRY waits because the focus change arrives as an event.
    QTRY_VERIFY(haloFirst->isVisible());
    QVERIFY(!haloSecond->isVisible());
    f.second->setFocus();
    QTRY_VERIFY(haloSecond->isVisible());
    QVERIFY(!haloFirst->isVisible());
    // The halo follows the control when it moves: at (40, 200) the halo sits at (36, 196).
    f.second->move(40, 200);
    QCOMPARE(haloSecond->geometry(), QRect(36, 196, 208, 30));
}

void TestShell::enterChainAndCalendarField()
{
    Fixture f(fixtureTable());
    QVERIFY(f.date->isReadOnly());
    f.first->setFocus();
    // Return and Enter both move along the chain.
    QTest::keyClick(f.first, Qt::Key_Return);
    QTRY_VERIFY(f.second->hasFocus());
    QTest::keyClick(f.second, Qt::Key_Enter);
    QTRY_VERIFY(f.date->hasFocus());
    QVERIFY(f.calendarOpened.isEmpty());
    // Enter in a calendar field opens the calendar instead of moving on.
    QTest::keyClick(f.date, Qt::Key_Return);
    QCOMPARE(f.calendarOpened, QStringList{"dataprova"});
    QCOMPARE(f.date->text(), QStringLiteral("05/03/2024"));
    QVERIFY(f.date->hasFocus());
    // Backspace and Delete clear the date without opening the calendar. A letter key does open it,
    // which is why the count goes from 1 to 2.
    QTest::keyClick(f.date, Qt::Key_Backspace);
    QCOMPARE(f.date->text(), QString());
    QCOMPARE(f.calendarOpened.size(), 1);
    f.date->setText(QStringLiteral("01/01/2020"));
    QTest::keyClick(f.date, Qt::Key_Delete);
    QCOMPARE(f.date->text(), QString());
    QTest::keyClick(f.date, Qt::Key_A);
    QCOMPARE(f.calendarOpened.size(), 2);
    QCOMPARE(f.date->text(), QStringLiteral("05/03/2024"));
    // A calendar closed without a date leaves the field as it was.
    f.calendarAnswer = std::nullopt;
    f.date->setText(QStringLiteral("01/01/2020"));
    QTest::keyClick(f.date, Qt::Key_Space);
    QCOMPARE(f.calendarOpened.size(), 3);
    QCOMPARE(f.date->text(), QStringLiteral("01/01/2020"));
    QCOMPARE(f.date->toolTip(), conventions::kCalendarHint);
}

void TestShell::digitOnlyFieldRefusesTypingAndPaste()
{
    Fixture f(fixtureTable());
    f.digits->setFocus();
    // Only digits are kept: "2a0 2/6" becomes "2026".
    QTest::keyClicks(f.digits, QStringLiteral("2a0 2/6"));
    QCOMPARE(f.digits->text(), QStringLiteral("2026"));
    // The cursor starts at the end. Left puts it between the second "2" and the "6", and Backspace
    // removes that "2", giving "206". Right returns the cursor to the end, and Backspace removes
    // the "6", giving "20".
    QTest::keyClick(f.digits, Qt::Key_Left);
    QTest::keyClick(f.digits, Qt::Key_Backspace);
    QCOMPARE(f.digits->text(), QStringLiteral("206"));
    QTest::keyClick(f.digits, Qt::Key_Right);
    QTest::keyClick(f.digits, Qt::Key_Backspace);
    QCOMPARE(f.digits->text(), QStringLiteral("20"));
    // Pasted text goes through the same rule.
    f.digits->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("../x"));
    f.digits->paste();
    QCOMPARE(f.digits->text(), QString());
    QGuiApplication::clipboard()->setText(QStringLiteral("1999"));
    f.digits->paste();
    QCOMPARE(f.digits->text(), QStringLiteral("1999"));
    // cmdSalva ends the second chain, so Return from the digit field goes there.
    QTest::keyClick(f.digits, Qt::Key_Return);
    QTRY_VERIFY(f.hinted->hasFocus());
}

void TestShell::tablesNameOnlyExistingControls()
{
    Fixture f(fixtureTable());
    QVERIFY2(f.missing.isEmpty(), qPrintable(f.missing.join(QLatin1Char(' '))));
    // Every table the program has is well formed.
    for (const char* name : {"TfrmProtocollo", "TfrmAtti", "TfrmAltri", "TfrmTrovaAtti", "TfrmNumerazione"}) {
        const conventions::ScreenTable& t = conventions::tableFor(QString::fromLatin1(name));
        QCOMPARE(t.screen, QString::fromLatin1(name));
        // A chain needs at least two names; a single name would have nowhere to move.
        for (const QStringList& chain : t.enterChains)
            QVERIFY(chain.size() >= 2);
    }
    QCOMPARE(conventions::tableFor(QStringLiteral("TfrmAtti")).highlighted.size(), 25);
    QCOMPARE(conventions::tableFor(QStringLiteral("TfrmAltri")).highlighted.size(), 21);
    QCOMPARE(conventions::tableFor(QStringLiteral("TfrmProtocollo")).highlighted.size(), 18);
}

void TestShell::everyScreenHasEveryNameItsTablesGive()
{
    // A table naming a control the screen lacks says so.
    conventions::ScreenTable mistaken = fixtureTable();
    mistaken.enterChains.append({QStringLiteral("txtPrimo"), QStringLiteral("txtAssente")});
    mistaken.hints.append({QStringLiteral("cmdAssente"), QStringLiteral("Nessuno.")});
    {
        Fixture f(mistaken);
        QCOMPARE(f.missing, (QStringList{QStringLiteral("cmdAssente"), QStringLiteral("txtAssente")}));
    }

    TestEnvironment env;
    Screens& s = env.createScreens();
    QStringList installed;
    for (QWidget* w : s.all()) {
        const QString name = QString::fromLatin1(w->metaObject()->className());
        for (const ScreenConventions* c : w->findChildren<ScreenConventions*>()) {
            QVERIFY2(c->missingControls().isEmpty(),
                     qPrintable(name + QStringLiteral(": ") + c->missingControls().join(QLatin1Char(' '))));
            QCOMPARE(c->table().screen, name);
            installed.append(name);
        }
        // Screens that edit records report their own missing controls as well.
        if (auto* record = qobject_cast<RecordScreen*>(w))
            QVERIFY2(
                record->missingControls().isEmpty(),
                qPrintable(name + QStringLiteral(": ") + record->missingControls().join(QLatin1Char(' '))));
    }
    // Every table is some screen's: none is left over under a mistyped name.
    installed.sort();
    QCOMPARE(installed, conventions::screensWithTables());

    // Every field of an archive is shown on its card screen, and every
    // calendar tag reaches a date field there.
    for (const archives::ArchiveDefinition* archive : archives::all()) {
        QWidget* screen = nullptr;
        for (QWidget* w : s.all()) {
            // The archive's screen is found by comparing class names with the name the archive
            // declares.
            if (QLatin1String(w->metaObject()->className()) == archive->screenClass()) screen = w;
        }
        QVERIFY2(screen, qPrintable(archive->screenClass()));
        for (const archives::FieldRow& row : archive->rows()) {
            for (const QString& control : row.controls())
                QVERIFY2(screen->findChild<QWidget*>(control), qPrintable(archive->name() + u' ' + control));
        }
        for (const auto& [field, tag] : archive->calendarFields()) {
            QVERIFY2(screen->findChild<QLineEdit*>(field), qPrintable(tag));
            QVERIFY2(TfrmCalendario::tags().contains(tag), qPrintable(tag));
        }
    }
    QCOMPARE(TfrmCalendario::tags().size(), 6);
}

void TestShell::mistypedTableNameIsAnError()
{
    // A mistyped name ("Attti") or an empty name throws std::out_of_range rather than quietly
    // yielding a table. Screens without rules use noTable, whose lists are all empty.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, conventions::tableFor(QStringLiteral("TfrmAttti")));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, conventions::tableFor(QString()));
    const conventions::ScreenTable& none = conventions::noTable();
    QVERIFY(none.hints.isEmpty() && none.highlighted.isEmpty() && none.enterChains.isEmpty());
}

void TestShell::linkTextColours()
{
    QWidget window;
    auto* link = new LinkLabel(QStringLiteral("lnkWeb"), QStringLiteral("www.fascivo.it"), &window);
    link->setGeometry(10, 10, 200, 20);
    auto* icon = new QWidget(&window);
    icon->setGeometry(220, 10, 20, 20);
    // The partner icon behaves as part of the link. Pressing it turns the text to the pressed
    // colour, and releasing it restores the rest colour and fires activated once.
    link->addPartner(icon);
    int activations = 0;
    QObject::connect(link, &LinkLabel::activated, [&] { ++activations; });
    window.show();
    const auto colour = [link] { return link->palette().color(QPalette::WindowText); };
    QCOMPARE(colour(), LinkLabel::kRest);
    QTest::mousePress(icon, Qt::LeftButton);
    QCOMPARE(colour(), LinkLabel::kPressed);
    QTest::mouseRelease(icon, Qt::LeftButton);
    QCOMPARE(colour(), LinkLabel::kRest);
    QCOMPARE(activations, 1);
    QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(activations, 2);
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
}

void TestShell::shellOpenTargets_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QUrl>("url");
    // Surrounding quotes are dropped and blanks inside the path are kept. The local path becomes a
    // file URL.
    QTest::newRow("quoted path with blanks")
        << "\"/opt/Fascivo/Documenti_Allegati/lettera del 3 maggio.pdf\""
        << QUrl::fromLocalFile("/opt/Fascivo/Documenti_Allegati/lettera del 3 maggio.pdf");
    // The mail link has blanks in its query part, so the expected URL is parsed in tolerant mode.
    QTest::newRow("mail link") << "\"mailto:info@fascivo.it?subject=Software Fascivo&body=Salve\""
                               << QUrl("mailto:info@fascivo.it?subject=Software Fascivo&body=Salve",
                                       QUrl::TolerantMode);
    QTest::newRow("web address") << "https://www.fascivo.it" << QUrl("https://www.fascivo.it");
    QTest::newRow("bare www") << "www.fascivo.it" << QUrl("https://www.fascivo.it");
}

void TestShell::shellOpenTargets()
{
    QFETCH(QString, text);
    QFETCH(QUrl, url);
    // The opener only records what it is handed, so exactly one URL per Open shows that nothing
    // else was launched.
    RecordingOpener opener;
    TMisc misc(opener);
    misc.Open(text);
    QCOMPARE(opener.urls.size(), 1);
    QCOMPARE(opener.urls[0], url);
}

void TestShell::processFormats()
{
    formats::apply();
    // Dates are written day/month/year with two-digit day and month, and the decimal point is a
    // comma.
    QCOMPARE(formats::dateText(QDate(2024, 3, 5)), QStringLiteral("05/03/2024"));
    QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
}

void TestShell::virtualKeyCodes()
{
    // Return and Enter map to the same code. A key without a mapping, such as A here, gives 0.
    QCOMPARE(vk::fromQtKey(Qt::Key_Return), 13);
    QCOMPARE(vk::fromQtKey(Qt::Key_Enter), 13);
    QCOMPARE(vk::fromQtKey(Qt::Key_Backspace), 8);
    QCOMPARE(vk::fromQtKey(Qt::Key_Delete), 46);
    QCOMPARE(vk::fromQtKey(Qt::Key_Left), 37);
    QCOMPARE(vk::fromQtKey(Qt::Key_Right), 39);
    QCOMPARE(vk::fromQtKey(Qt::Key_A), 0);
}

namespace {
class Thrower final : public QObject {
public:
    // Only QEvent::User throws; every other event takes the normal path.
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User) throw std::runtime_error("guasto");
        return QObject::event(e);
    }
};
} // namespace

void TestShell::escapedExceptionIsReported()
{
    // Valid only because main builds a FascivoApplication.
    auto* app = qobject_cast<FascivoApplication*>(qApp);
    QVERIFY(app);
    QStringList reports;
    app->setErrorReport([&](const QString& text) { reports.append(text); });
    Thrower thrower;
    QEvent event(QEvent::User);
    // The exception does not escape sendEvent. The event counts as not handled, and the report
    // receives the exception's message text.
    QCOMPARE(QCoreApplication::sendEvent(&thrower, &event), false);
    QCOMPARE(reports, QStringList{"guasto"});
    // And the program goes on delivering events.
    QEvent again(QEvent::User);
    QCoreApplication::sendEvent(&thrower, &again);
    QCOMPARE(reports.size(), 2);
    // The callback holds the local list by reference, so it is cleared before that list goes out
    // of scope and later events reach nothing stale.
    app->setErrorReport({});
}

void TestShell::captionsCarryNoApplicationSuffix()
{
    // An application display name, once set, is appended by the window
    // system to every caption; the display name must follow the plain name.
    const QString name = QCoreApplication::applicationName();
    QCOMPARE(name, QStringLiteral("Fascivo"));
    QCoreApplication::setApplicationName(QStringLiteral("prova"));
    const QString display = QGuiApplication::applicationDisplayName();
    // The real name is restored before the comparison, because a failing QCOMPARE returns at once
    // and would leave "prova" in place for the tests that follow.
    QCoreApplication::setApplicationName(name);
    QCOMPARE(display, QStringLiteral("prova"));
}

// Every window shows the program's own icon to the window manager and the
// taskbar, drawn from the artwork at any size; the desktop entry that an
// installation puts beside it bears the name the window system is given.
void TestShell::windowsCarryTheProgramIcon()
{
    const QIcon icon = QApplication::windowIcon();
    QVERIFY(!icon.isNull());
    for (int size : {16, 32, 64, 256}) {
        const QImage image = icon.pixmap(size, size).toImage();
        QCOMPARE(image.size(), QSize(size, size));
        // Drawn, not blank: the tile's blue fills the middle.
        const QColor middle = image.pixelColor(size / 2, size / 4);
        QVERIFY2(middle.alpha() == 255 && middle.blue() > middle.red(), qPrintable(QString::number(size)));
    }
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("fascivo"));

    TestEnvironment env;
    Screens& s = env.createScreens();
    for (QWidget* w : s.all()) {
        QVERIFY2(!w->windowIcon().isNull(), w->metaObject()->className());
        // Equal cache keys show that every screen carries the application's own icon, not a
        // separately loaded copy.
        QCOMPARE(w->windowIcon().cacheKey(), icon.cacheKey());
    }
}

// The platform's dialog: Sì, No and Annulla, each giving its answer; Escape
// is Annulla.
void TestShell::realQuestionHasItalianButtons()
{
    SystemServices services(QDir::tempPath());
    AppContext ctx;
    // bind fills ctx with the real services; ctx.messages is the one used below.
    services.bind(ctx);
    QWidget owner;
    owner.show();
    const struct {
        const char* press;
        Answer expected;
    } cases[] = {
        {"Sì", Answer::Yes}, {"No", Answer::No}, {"Annulla", Answer::Cancel}, {"Esc", Answer::Cancel}};
    for (const auto& c : cases) {
        QStringList buttons;
        // The answer is armed before the question is asked, because questionWithCancel does not
        // return until the box is closed.
        answerNextBox(QString::fromUtf8(c.press), &buttons);
        const Answer answer = ctx.messages->questionWithCancel(
            &owner, QStringLiteral("Salvare le modifiche apportate alla scheda corrente?"));
        // Sorted because the order of buttons on screen depends on the platform's message box
        // layout.
        buttons.sort();
        QCOMPARE(buttons, (QStringList{"Annulla", "No", "Sì"}));
        QCOMPARE(answer, c.expected);
    }
}

int main(int argc, char** argv)
{
    // Runs before FascivoApplication exists; setUpToolkit runs after. A hand-written main is used
    // instead of QTEST_MAIN so that qApp is a FascivoApplication.
    setUpBeforeApplication();
    FascivoApplication app(argc, argv);
    setUpToolkit(app);
    TestShell test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_shell.moc"
