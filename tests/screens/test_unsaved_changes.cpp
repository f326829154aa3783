// A card changed on screen is never let go without the question: New, the
// four arrows, a card picked from the search list and leaving the screen, on
// each of the three card screens, with each answer.
#include "support/TestSupport.h"

#include "retrieval/SearchScreen.h"
#include "screens/TfrmAltri.h"
#include "screens/TfrmAtti.h"
#include "screens/TfrmMenuProtocollo.h"
#include "screens/TfrmProtocollo.h"
#include "shell/SystemServices.h"
#include "shell/TfrmAvvio.h"
#include "shell/Widgets.h"
#include "storage/RecordLayout.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

struct ScreenKind {
    QString key;
    const RecordLayout& layout;
    QString fileName;
    QString searchClass;
    QStringList mandatory; // text fields Save needs
};

const ScreenKind& kind(const QString& key)
{
    static const ScreenKind kinds[] = {
        {QStringLiteral("protocollo"),
         layouts::mailRegister(),
         QStringLiteral("2026.prt"),
         QStringLiteral("TfrmTrovaProtocollo"),
         {QStringLiteral("txtNumero"), QStringLiteral("txtDataReg"), QStringLiteral("txtCategoria"),
          QStringLiteral("txtOggetto")}},
        {QStringLiteral("atti"),
         layouts::deeds(),
         QStringLiteral("Atti.pro"),
         QStringLiteral("TfrmTrovaAtti"),
         {QStringLiteral("txtAtto"), QStringLiteral("txtDataSti"), QStringLiteral("txtPrimo")}},
        {QStringLiteral("altri"),
         layouts::documents(),
         QStringLiteral("Altri_Documenti.pro"),
         QStringLiteral("TfrmTrovaAltri"),
         {QStringLiteral("txtDocumento"), QStringLiteral("txtProduttore"), QStringLiteral("txtDataPro")}},
    };
    for (const ScreenKind& k : kinds) {
        if (k.key == key) return k;
    }
    return kinds[0];
}

// Card k: every field Save needs, and the note "Nota k".
QByteArray storedCard(const ScreenKind& k, int n)
{
    Record r(k.layout);
    for (const QString& name : k.mandatory)
        r.setText(name, name == QLatin1String("txtNumero") ? QString::number(n)
                                                           : QStringLiteral("%1 %2").arg(name).arg(n));
    for (int i = 0; i < k.layout.fieldCount(); ++i) {
        const FieldSpec& f = k.layout.field(i);
        if (f.kind == FieldKind::Choice) r.setText(i, f.options.first().literal);
        if (f.kind == FieldKind::Flag) r.setText(i, QStringLiteral("No"));
    }
    r.setText(QStringLiteral("txtNote"), QStringLiteral("Nota %1").arg(n));
    return r.bytes();
}

// The program logged in, one card screen open on an archive of `cards` cards.
struct Session {
    Session(const QString& key, int cards) : k(kind(key))
    {
        QByteArray file;
        for (int n = 1; n <= cards; ++n)
            file += storedCard(k, n);
        env.write(k.fileName, file);
        s = &env.createScreens();
        s->frmAvvio->present();
        if (key == QLatin1String("protocollo")) {
            s->frmAvvio->imgPosta->click();
            s->frmMenuProtocollo->txtAnnoPreventivi->setText(QStringLiteral("2026"));
            s->frmMenuProtocollo->btnApriPreventivi->click();
            screen = s->frmProtocollo;
        } else if (key == QLatin1String("atti")) {
            s->frmAvvio->btnAtti->click();
            screen = s->frmAtti;
        } else {
            s->frmAvvio->btnAltri->click();
            screen = s->frmAltri;
        }
    }

    QLineEdit* edit(const QString& name) const { return screen->edit(name); }
    QString note() const { return edit(QStringLiteral("txtNote"))->text(); }
    QString position() const { return screen->lblPosizione->text(); }
    QByteArray bytes() const { return env.read(k.fileName); }
    // The note stored with the card at `position`.
    QString storedNote(int position) const
    {
        Record r(k.layout);
        r.bytes() = bytes().mid(qsizetype(position - 1) * k.layout.recordSize(), k.layout.recordSize());
        return r.text(QStringLiteral("txtNote"));
    }
    int questions() const { return env.messages.texts(ShownMessage::ThreeWay).size(); }

    // Picks row `row` of the search list with no filters, as the user would.
    void pickFromList(int row)
    {
        env.dialogs.handlers.insert(k.searchClass, [row](QDialog& d) {
            auto& search = static_cast<SearchScreen&>(d);
            d.show();
            QTest::mouseClick(search.btnCerca, Qt::LeftButton);
            search.lstRecords->setCurrentIndex(search.lstRecords->model()->index(row, 0));
            QTest::keyClick(search.lstRecords, Qt::Key_Return);
        });
        screen->cmdTrova->click();
    }

    TestEnvironment env;
    const ScreenKind& k;
    Screens* s = nullptr;
    RecordScreen* screen = nullptr;
};

enum class Action { New, First, Previous, Next, Last, List, Leave };

void act(Session& session, Action a)
{
    RecordScreen* screen = session.screen;
    switch (a) {
    case Action::New:
        screen->cmdNuovo->click();
        break;
    case Action::First:
        screen->cmdPrimo->click();
        break;
    case Action::Previous:
        screen->cmdIndietro->click();
        break;
    case Action::Next:
        screen->cmdAvanti->click();
        break;
    case Action::Last:
        screen->cmdUltimo->click();
        break;
    case Action::List:
        session.pickFromList(0);
        break;
    case Action::Leave:
        screen->cmdEsci->click();
        break;
    }
}

// What the user answers; Unchanged: the card was not modified, nothing is asked.
enum class Reply { Unchanged, Yes, No, Cancel };

// Answers the next message box as soon as it shows: presses the button whose
// text is `press`, or Escape when `press` is "Esc" or no button has that text,
// so that a missing button fails the test instead of leaving it waiting.
void answerNextBox(const QString& press, QStringList* buttons)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, press, buttons] {
        QMessageBox* box = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) box = b;
        }
        if (!box) return;
        timer->stop();
        timer->deleteLater();
        QAbstractButton* chosen = nullptr;
        for (QAbstractButton* b : box->buttons()) {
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

Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Reply)

class TestUnsavedChanges final : public QObject {
    Q_OBJECT
private slots:
    void everyWayOffTheCardAsks_data();
    void everyWayOffTheCardAsks();
    void proposedAndKeptValuesAreNotChanges();
    void yesStaysWhenTheCardCannotBeSaved();
    void duplicatedCardCountsAsChanged();
    void realQuestionHasItalianButtons();
};

void TestUnsavedChanges::everyWayOffTheCardAsks_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<Action>("action");
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("landsOn"); // position after the action; "*" any stored card; "-" screen left
    const struct {
        const char* name;
        Action action;
        const char* landsOn;
    } actions[] = {
        {"Nuovo", Action::New, ""},    {"Primo", Action::First, "1"}, {"Indietro", Action::Previous, "1"},
        {"Avanti", Action::Next, "3"}, {"Ultimo", Action::Last, "3"}, {"lista", Action::List, "*"},
        {"Esci", Action::Leave, "-"},
    };
    const struct {
        const char* name;
        Reply reply;
    } replies[] = {
        {"invariata", Reply::Unchanged}, {"Sì", Reply::Yes}, {"No", Reply::No}, {"Annulla", Reply::Cancel}};
    for (const char* screen : {"protocollo", "atti", "altri"}) {
        for (const auto& a : actions) {
            for (const auto& r : replies) {
                QTest::addRow("%s %s %s", screen, a.name, r.name)
                    << QString::fromLatin1(screen) << a.action << r.reply << QString::fromLatin1(a.landsOn);
            }
        }
    }
}

// Card 2 of 3 on screen, its note changed (or not), then the action.
void TestUnsavedChanges::everyWayOffTheCardAsks()
{
    QFETCH(QString, screen);
    QFETCH(Action, action);
    QFETCH(Reply, reply);
    QFETCH(QString, landsOn);
    Session s(screen, 3);
    s.screen->cmdPrimo->click();
    s.screen->cmdAvanti->click();
    QCOMPARE(s.position(), QStringLiteral("2"));
    const QByteArray before = s.bytes();
    if (reply != Reply::Unchanged) {
        s.edit(QStringLiteral("txtNote"))->clear();
        QTest::keyClicks(s.edit(QStringLiteral("txtNote")), QStringLiteral("Modificata"));
    }
    if (reply == Reply::Yes) s.env.messages.threeWayAnswers.push_back(Answer::Yes);
    if (reply == Reply::No) s.env.messages.threeWayAnswers.push_back(Answer::No);
    if (reply == Reply::Cancel) s.env.messages.threeWayAnswers.push_back(Answer::Cancel);
    s.env.messages.shown.clear();

    act(s, action);

    QCOMPARE(s.questions(), reply == Reply::Unchanged ? 0 : 1);
    if (reply != Reply::Unchanged)
        QCOMPARE(s.env.messages.texts(ShownMessage::ThreeWay).first(), RecordScreen::kSaveChanges);
    if (reply == Reply::Yes) {
        QCOMPARE(s.storedNote(2), QStringLiteral("Modificata"));
        QCOMPARE(s.bytes().size(), before.size());
        QVERIFY(s.env.messages.texts().contains(RecordScreen::kUpdated));
    } else {
        QCOMPARE(s.bytes(), before);
    }

    if (reply == Reply::Cancel) {
        QVERIFY(s.screen->isVisible());
        QCOMPARE(s.position(), QStringLiteral("2"));
        QCOMPARE(s.note(), QStringLiteral("Modificata"));
        QVERIFY(s.screen->cardModified());
        return;
    }
    if (landsOn == QLatin1String("-")) {
        QVERIFY(!s.screen->isVisible());
        QVERIFY(s.s->frmAvvio->isVisible());
        return;
    }
    QVERIFY(s.screen->isVisible());
    if (landsOn == QLatin1String("*")) {
        // Whichever card the list held first, the screen shows it as stored.
        QVERIFY(!s.position().isEmpty());
        QCOMPARE(s.note(), s.storedNote(s.position().toInt()));
    } else {
        QCOMPARE(s.position(), landsOn);
        QCOMPARE(s.note(), landsOn.isEmpty() ? QString() : s.storedNote(landsOn.toInt()));
    }
    QVERIFY(!s.screen->cardModified());
}

// A card holding only what New proposed, or the office and operator kept
// from the last card, has nothing to lose.
void TestUnsavedChanges::proposedAndKeptValuesAreNotChanges()
{
    Session s(QStringLiteral("protocollo"), 3);
    auto* p = static_cast<TfrmProtocollo*>(s.screen);
    p->txtUfficio->setText(QStringLiteral("Segreteria"));
    p->clearCard();
    s.env.messages.shown.clear();
    p->cmdNuovo->click();
    QCOMPARE(p->txtNumero->text(), QStringLiteral("4"));
    QCOMPARE(p->txtUfficio->text(), QStringLiteral("Segreteria"));
    p->cmdNuovo->click();
    p->cmdUltimo->click();
    QCOMPARE(s.questions(), 0);
    QCOMPARE(s.position(), QStringLiteral("3"));

    // On a card not yet stored, the office and the operator go on to the next
    // card and are remembered on leaving: typing them loses nothing.
    p->cmdNuovo->click();
    QTest::keyClicks(p->txtOperatore, QStringLiteral("Anna"));
    p->cmdNuovo->click();
    QCOMPARE(s.questions(), 0);
    QCOMPARE(p->txtOperatore->text(), QStringLiteral("Anna"));

    // A number typed over the proposed one is a change; typed back, it is not.
    QTest::keyClicks(p->txtNumero, QStringLiteral("9"));
    s.env.messages.threeWayAnswers.push_back(Answer::Cancel);
    p->cmdNuovo->click();
    QCOMPARE(s.questions(), 1);
    QCOMPARE(p->txtNumero->text(), QStringLiteral("49"));
    QTest::keyClick(p->txtNumero, Qt::Key_Backspace);
    p->cmdNuovo->click();
    QCOMPARE(s.questions(), 1);

    // On a stored card the office is the card's own.
    p->cmdUltimo->click();
    QTest::keyClicks(p->txtUfficio, QStringLiteral("X"));
    s.env.messages.threeWayAnswers.push_back(Answer::Cancel);
    p->cmdPrimo->click();
    QCOMPARE(s.questions(), 2);
    QCOMPARE(s.position(), QStringLiteral("3"));

    // A mail type chosen is a change; so is a file attached through the dialog.
    p->cmdNuovo->click(); // answered No: the double's default
    QCOMPARE(s.questions(), 3);
    p->optUscita->click();
    s.env.messages.threeWayAnswers.push_back(Answer::Cancel);
    p->cmdPrimo->click();
    QCOMPARE(s.questions(), 4);
    QVERIFY(p->optUscita->isChecked());
    p->cmdNuovo->click();
    QVERIFY(!p->cardModified());
    p->lblFile01->setText(QStringLiteral("lettera.pdf"));
    QVERIFY(p->cardModified());
}

// Sì saves with every check of Save: a card Save refuses stays on screen.
void TestUnsavedChanges::yesStaysWhenTheCardCannotBeSaved()
{
    for (const QString& key :
         {QStringLiteral("protocollo"), QStringLiteral("atti"), QStringLiteral("altri")}) {
        Session s(key, 3);
        const QByteArray before = s.bytes();
        QTest::keyClicks(s.edit(QStringLiteral("txtNote")), QStringLiteral("Solo una nota"));
        s.env.messages.threeWayAnswers.push_back(Answer::Yes);
        s.screen->cmdUltimo->click();
        QCOMPARE(s.questions(), 1);
        QCOMPARE(s.env.messages.shown.last().form, ShownMessage::Notice);
        QCOMPARE(s.env.messages.shown.last().kind, NoticeKind::Warning);
        QCOMPARE(s.position(), QString());
        QCOMPARE(s.note(), QStringLiteral("Solo una nota"));
        QCOMPARE(s.bytes(), before);

        s.env.messages.threeWayAnswers.push_back(Answer::Yes);
        s.screen->cmdEsci->click();
        QVERIFY2(s.screen->isVisible(), qPrintable(key));
    }
}

// A duplicated card is a new card with data on it: leaving it asks.
void TestUnsavedChanges::duplicatedCardCountsAsChanged()
{
    Session s(QStringLiteral("atti"), 2);
    s.screen->cmdUltimo->click();
    s.screen->cmdDuplica->click();
    QVERIFY(s.screen->cardModified());
    s.env.messages.threeWayAnswers.push_back(Answer::Yes);
    s.screen->cmdNuovo->click();
    QCOMPARE(s.questions(), 1);
    QCOMPARE(s.bytes().size(), 3 * s.k.layout.recordSize());
    QCOMPARE(s.bytes().mid(2 * s.k.layout.recordSize()),
             s.bytes().mid(s.k.layout.recordSize(), s.k.layout.recordSize()));
    QCOMPARE(s.position(), QString());
    s.screen->cmdNuovo->click();
    QCOMPARE(s.questions(), 1);
}

// The platform's dialog: Sì, No and Annulla, each giving its answer; Escape
// is Annulla.
void TestUnsavedChanges::realQuestionHasItalianButtons()
{
    SystemServices services(QDir::tempPath());
    AppContext ctx;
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
        answerNextBox(QString::fromUtf8(c.press), &buttons);
        const Answer answer = ctx.messages->questionWithCancel(&owner, RecordScreen::kSaveChanges);
        buttons.sort();
        QCOMPARE(buttons, (QStringList{"Annulla", "No", "Sì"}));
        QCOMPARE(answer, c.expected);
    }
}

QTEST_MAIN(TestUnsavedChanges)
#include "test_unsaved_changes.moc"
