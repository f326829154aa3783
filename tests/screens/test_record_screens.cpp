// What the three card screens share, each case run on the mail register, the
// deeds and the documents: browsing with First, Previous, Next and Last at
// both ends of the archive and on an empty one, the order in which Save
// asks for the mandatory fields, and the question before a changed card is
// left. The archive files are written and read through the record format of
// tests/support.
#include "support/RecordFormat.h"
#include "support/TestSupport.h"

#include "retrieval/SearchScreen.h"
#include "screens/RecordScreen.h"
#include "screens/TfrmAltri.h"
#include "screens/TfrmAtti.h"
#include "screens/TfrmMenuProtocollo.h"
#include "screens/TfrmProtocollo.h"
#include "shell/TfrmAvvio.h"
#include "shell/Widgets.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using recordformat::Archive;
using recordformat::Card;
using recordformat::Field;

const QString kStart = QStringLiteral("Attenzione: per salvare la scheda è necessario indicare ");

struct Mandatory {
    QString field; // the control Save checks; the focus goes there
    QString message;
};

struct Screen {
    QString key; // the screen's caller tag, also the start of each test row's name
    Archive archive;
    QString fileName;
    QString flag; // the check box, or the first radio button, of the card's flag or choice field
    QString firstField;
    QList<Mandatory> mandatory; // in the order Save checks them
    QStringList calendar;       // mandatory fields that only the calendar fills
};

const QList<Screen>& screens()
{
    static const QList<Screen> all{
        {QStringLiteral("protocollo"),
         Archive::Register,
         QStringLiteral("2026.prt"),
         QStringLiteral("optEntrata"),
         QStringLiteral("txtNumero"),
         {{QStringLiteral("txtNumero"), kStart + "il numero di protocollo del documento."},
          {QStringLiteral("txtDataReg"), kStart + "la data di registrazione del documento."},
          {QStringLiteral("txtCategoria"), kStart + "la categoria del documento."},
          {QStringLiteral("txtOggetto"), kStart + "l'oggetto del documento."},
          {QStringLiteral("optEntrata"),
           kStart + "la tipologia di posta (in entrata, in uscita o interna)."}},
         {QStringLiteral("txtDataReg")}},
        {QStringLiteral("atti"),
         Archive::Deeds,
         QStringLiteral("Atti.pro"),
         QStringLiteral("chkDaRegistrare"),
         QStringLiteral("txtAtto"),
         {{QStringLiteral("txtAtto"), kStart + "il nome dell'atto o scrittura."},
          {QStringLiteral("txtDataSti"), kStart + "la data di stipula dell'atto o scrittura."},
          {QStringLiteral("txtPrimo"), kStart + "il nome del primo firmatario dell'atto o scrittura."}},
         {QStringLiteral("txtDataSti")}},
        {QStringLiteral("altri"),
         Archive::Documents,
         QStringLiteral("Altri_Documenti.pro"),
         QStringLiteral("chkDaCompletare"),
         QStringLiteral("txtDocumento"),
         {{QStringLiteral("txtDocumento"), kStart + "il nome del documento."},
          {QStringLiteral("txtProduttore"), kStart + "il nome del produttore del documento."},
          {QStringLiteral("txtDataPro"), kStart + "la data di produzione del documento."}},
         {QStringLiteral("txtDataPro")}},
    };
    return all;
}

const Screen& screenOf(const QString& key)
{
    for (const Screen& s : screens()) {
        if (s.key == key) return s;
    }
    qFatal("no card screen %s", qPrintable(key));
}

bool isChoice(const Field& f)
{
    return QLatin1String(f.control).startsWith(QLatin1String("opt"));
}
bool isFlag(const Field& f)
{
    return QLatin1String(f.control).startsWith(QLatin1String("chk"));
}
bool isHidden(const Field& f)
{
    return QLatin1String(f.control).startsWith(QLatin1String("lbl"));
}

// A text that fits every text field: card k, field i.
QString value(int k, int i)
{
    return QStringLiteral("%1-%2").arg(k).arg(i);
}

// Card k: every text field filled; the odd cards incoming mail or flagged,
// the even ones outgoing mail or not.
Card card(const Screen& s, int k)
{
    Card c(s.archive);
    const QList<Field>& fields = recordformat::layout(s.archive).fields;
    for (int i = 0; i < fields.size(); ++i) {
        if (isChoice(fields[i]))
            c.set(i, k % 2 ? QStringLiteral("In entrata") : QStringLiteral("In uscita"));
        else if (isFlag(fields[i]))
            c.set(i, k % 2 ? QStringLiteral("Sì") : QStringLiteral("No"));
        else
            c.set(i, value(k, i));
    }
    return c;
}

// The program with the card screen opened as a user opens it: the register
// of 2026 from the year selection, the other two from their launcher tiles.
struct Session {
    Session(const QString& key, int existingCards) : s(screenOf(key))
    {
        if (existingCards >= 0) {
            QList<Card> cards;
            for (int k = 1; k <= existingCards; ++k)
                cards.append(card(s, k));
            env.write(s.fileName, recordformat::join(cards));
        }
        Screens& all = env.createScreens();
        // Start-up reads the deeds and the documents and so creates them.
        if (existingCards < 0) QFile::remove(env.file(s.fileName));
        all.frmAvvio->present();
        if (s.archive == Archive::Register) {
            all.frmAvvio->imgPosta->click();
            all.frmMenuProtocollo->txtAnnoPreventivi->setText(QStringLiteral("2026"));
            all.frmMenuProtocollo->btnApriPreventivi->click();
            screen = all.frmProtocollo;
        } else if (s.archive == Archive::Deeds) {
            all.frmAvvio->btnAtti->click();
            screen = all.frmAtti;
        } else {
            all.frmAvvio->btnAltri->click();
            screen = all.frmAltri;
        }
    }

    QByteArray bytes() const { return env.read(s.fileName); }
    bool fileExists() const { return QFile::exists(env.file(s.fileName)); }
    QString position() const { return screen->lblPosizione->text(); }
    QLineEdit* edit(const QString& name) const { return screen->findChild<QLineEdit*>(name); }
    QString focused() const
    {
        return screen->focusWidget() ? screen->focusWidget()->objectName() : QString();
    }
    void click(const QString& button) const { screen->findChild<PictureButton*>(button)->click(); }

    // The text a field's control shows.
    QString shown(const Field& f) const
    {
        if (isHidden(f)) return screen->findChild<QLabel*>(QLatin1String(f.control))->text();
        return edit(QLatin1String(f.control))->text();
    }
    // Whether the flag is ticked, or the incoming mail chosen.
    bool flagged() const { return screen->findChild<QAbstractButton*>(s.flag)->isChecked(); }

    // Shows stored card `position` as a search screen hands it over.
    void pick(int position)
    {
        Record r(screen->layout());
        r.bytes() = recordformat::cardAt(bytes(), s.archive, position - 1).bytes();
        screen->showCard(r, position);
    }

    // Picks row `row` of the search list with no filters, as the user would.
    void pickFromList(int row)
    {
        const QString search = s.archive == Archive::Register ? QStringLiteral("TfrmTrovaProtocollo")
                               : s.archive == Archive::Deeds  ? QStringLiteral("TfrmTrovaAtti")
                                                              : QStringLiteral("TfrmTrovaAltri");
        env.dialogs.handlers.insert(search, [row](QDialog& d) {
            auto& list = static_cast<SearchScreen&>(d);
            d.show();
            QTest::mouseClick(list.btnCerca, Qt::LeftButton);
            list.lstRecords->setCurrentIndex(list.lstRecords->model()->index(row, 0));
            QTest::keyClick(list.lstRecords, Qt::Key_Return);
        });
        screen->cmdTrova->click();
    }

    // The note stored with the card at `position`, and the note on screen.
    QString storedNote(int position) const
    {
        return recordformat::cardAt(bytes(), s.archive, position - 1).text("txtNote");
    }
    QString note() const { return edit(QStringLiteral("txtNote"))->text(); }
    int questions() const { return env.messages.texts(ShownMessage::ThreeWay).size(); }

    TestEnvironment env;
    const Screen& s;
    RecordScreen* screen = nullptr;
};

enum class Action { New, First, Previous, Next, Last, List, Leave };

// What the user answers; Unchanged: the card was not changed, nothing is asked.
enum class Reply { Unchanged, Yes, No, Cancel };

} // namespace

Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Reply)

class TestRecordScreens final : public QObject {
    Q_OBJECT
private slots:
    void navigation_data();
    void navigation();
    void navigationOnAnArchiveEmptiedMeanwhile_data();
    void navigationOnAnArchiveEmptiedMeanwhile();
    void mandatoryFieldsInOrder_data();
    void mandatoryFieldsInOrder();
    void everyWayOffAChangedCardAsks_data();
    void everyWayOffAChangedCardAsks();
    void yesStaysWhenTheCardCannotBeSaved_data();
    void yesStaysWhenTheCardCannotBeSaved();
};

void TestRecordScreens::navigation_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("cardCount"); // 0: no file
    QTest::addColumn<int>("start");     // 0: a new card
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("expected"); // 0: no card shown
    QTest::addColumn<bool>("emptyMessage");

    const struct {
        const char* name;
        int cardCount;
        int start;
        const char* button;
        int expected;
    } cases[] = {
        {"empty, new card, first", 0, 0, "cmdPrimo", 0},
        {"empty, new card, previous", 0, 0, "cmdIndietro", 0},
        {"empty, new card, next", 0, 0, "cmdAvanti", 0},
        {"empty, new card, last", 0, 0, "cmdUltimo", 0},

        {"one, new, first", 1, 0, "cmdPrimo", 1},
        {"one, new, previous", 1, 0, "cmdIndietro", 1},
        {"one, new, next", 1, 0, "cmdAvanti", 1},
        {"one, new, last", 1, 0, "cmdUltimo", 1},
        {"one, 1, next stays", 1, 1, "cmdAvanti", 1},
        {"one, 1, previous stays", 1, 1, "cmdIndietro", 1},

        {"three, new, next", 3, 0, "cmdAvanti", 1},
        {"three, new, previous", 3, 0, "cmdIndietro", 1},
        {"three, last, next stays", 3, 3, "cmdAvanti", 3},
        {"three, first, previous stays", 3, 1, "cmdIndietro", 1},
        {"three, 2, next", 3, 2, "cmdAvanti", 3},
        {"three, 2, previous", 3, 2, "cmdIndietro", 1},
        {"three, 2, first", 3, 2, "cmdPrimo", 1},
        {"three, 1, last", 3, 1, "cmdUltimo", 3},

        {"seven, new, next", 7, 0, "cmdAvanti", 1},
        {"seven, new, previous", 7, 0, "cmdIndietro", 1},
        {"seven, 3, next", 7, 3, "cmdAvanti", 4},
        {"seven, 3, previous", 7, 3, "cmdIndietro", 2},
        {"seven, 7, next stays", 7, 7, "cmdAvanti", 7},
        {"seven, 6, next", 7, 6, "cmdAvanti", 7},
        {"seven, 2, previous", 7, 2, "cmdIndietro", 1},
        {"seven, 1, previous stays", 7, 1, "cmdIndietro", 1},
        {"seven, 4, first", 7, 4, "cmdPrimo", 1},
        {"seven, 2, last", 7, 2, "cmdUltimo", 7},
    };
    for (const Screen& s : screens()) {
        for (const auto& c : cases)
            QTest::addRow("%s, %s", qPrintable(s.key), c.name)
                << s.key << c.cardCount << c.start << c.button << c.expected << (c.cardCount == 0);
    }
}

void TestRecordScreens::navigation()
{
    QFETCH(QString, key);
    QFETCH(int, cardCount);
    QFETCH(int, start);
    QFETCH(QString, button);
    QFETCH(int, expected);
    QFETCH(bool, emptyMessage);

    Session t(key, cardCount == 0 ? -1 : cardCount);
    QLineEdit* first = t.edit(t.s.firstField);
    if (start > 0)
        t.pick(start);
    else
        first->setText(QStringLiteral("bozza"));
    // The draft is let go when the question is answered No.
    t.env.messages.threeWayAnswers.push_back(Answer::No);
    const QByteArray before = t.bytes();

    t.click(button);

    QCOMPARE(t.position(), expected ? QString::number(expected) : QString());
    if (emptyMessage) {
        QCOMPARE(t.env.messages.texts(), QStringList{RecordScreen::kEmptyArchive});
        QCOMPARE(t.env.messages.shown[0].kind, NoticeKind::Information);
        QCOMPARE(first->text(), QStringLiteral("bozza")); // nothing else changes
    } else if (start == 0) {
        QCOMPARE(t.env.messages.texts(ShownMessage::ThreeWay), QStringList{RecordScreen::kSaveChanges});
        QCOMPARE(t.env.messages.shown.size(), 1);
    } else {
        QVERIFY(t.env.messages.shown.isEmpty());
    }
    if (expected) {
        const QList<Field>& fields = recordformat::layout(t.s.archive).fields;
        for (int i = 0; i < fields.size(); ++i) {
            if (!isChoice(fields[i]) && !isFlag(fields[i])) QCOMPARE(t.shown(fields[i]), value(expected, i));
        }
        QCOMPARE(t.flagged(), expected % 2 == 1);
    }
    // Browsing never writes; a missing file comes into being empty.
    QCOMPARE(t.bytes(), before);
    QVERIFY(t.fileExists());
}

void TestRecordScreens::navigationOnAnArchiveEmptiedMeanwhile_data()
{
    QTest::addColumn<QString>("key");
    for (const Screen& s : screens())
        QTest::newRow(qPrintable(s.key)) << s.key;
}

// The screen shows card 1 while the file has been emptied behind it (another
// copy of the program, a restored backup): Previous looks at the position
// before the file and stays silent; Next finds no card, says so and leaves a
// new card.
void TestRecordScreens::navigationOnAnArchiveEmptiedMeanwhile()
{
    QFETCH(QString, key);
    Session t(key, 0);
    QLineEdit* first = t.edit(t.s.firstField);
    first->setText(QStringLiteral("bozza"));
    t.screen->lblPosizione->setText(QStringLiteral("1"));

    t.click(QStringLiteral("cmdIndietro"));
    QVERIFY(t.env.messages.shown.isEmpty());
    QCOMPARE(t.position(), QStringLiteral("1"));

    t.click(QStringLiteral("cmdAvanti"));
    QCOMPARE(t.env.messages.texts(), QStringList{RecordScreen::kEmptyArchive});
    QCOMPARE(t.position(), QString());
    QCOMPARE(first->text(), QStringLiteral("bozza"));
    QCOMPARE(t.bytes(), QByteArray());
}

void TestRecordScreens::mandatoryFieldsInOrder_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("missing"); // empty, blank, or for the mail type not chosen
    QTest::addColumn<int>("warning");         // index of the warning, -1: the card is saved

    for (const Screen& s : screens()) {
        QStringList m;
        for (const Mandatory& f : s.mandatory)
            m << f.field;
        const QByteArray keyText = s.key.toLatin1();
        const char* key = keyText.constData();
        QTest::addRow("%s, empty card", key) << s.key << m << 0;
        for (int i = 0; i < m.size(); ++i) {
            QTest::addRow("%s, only %s missing", key, qPrintable(m[i])) << s.key << QStringList{m[i]} << i;
            if (i > 0 && i + 1 < m.size())
                QTest::addRow("%s, from %s on missing", key, qPrintable(m[i])) << s.key << m.mid(i) << i;
        }
        QTest::addRow("%s, the mandatory fields alone", key) << s.key << QStringList{} << -1;
    }
    QTest::newRow("protocollo, date and subject")
        << QStringLiteral("protocollo") << QStringList{"txtDataReg", "txtOggetto"} << 1;
    QTest::newRow("protocollo, category and mail type")
        << QStringLiteral("protocollo") << QStringList{"txtCategoria", "optEntrata"} << 2;
}

void TestRecordScreens::mandatoryFieldsInOrder()
{
    QFETCH(QString, key);
    QFETCH(QStringList, missing);
    QFETCH(int, warning);
    // The register with cards already stored, the others with no file yet.
    const bool registerScreen = key == QLatin1String("protocollo");
    const int existing = registerScreen ? 2 : -1;
    Session t(key, existing);
    const QByteArray before = t.bytes();

    // New proposes the register's number and date; the rest is filled here.
    t.click(QStringLiteral("cmdNuovo"));
    for (const Mandatory& f : t.s.mandatory) {
        const bool filled = !missing.contains(f.field);
        if (f.field == QLatin1String("optEntrata")) {
            if (filled) t.screen->findChild<QRadioButton*>(QStringLiteral("optUscita"))->click();
        } else if (t.s.calendar.contains(f.field)) {
            QLineEdit* date = t.edit(f.field);
            if (filled && date->text().isEmpty()) {
                date->setText(QStringLiteral("01/02/2026"));
            } else if (!filled && !date->text().isEmpty()) {
                QTest::keyClick(date, Qt::Key_Backspace); // the calendar field empties
                QCOMPARE(date->text(), QString());
            }
        } else {
            t.edit(f.field)->setText(filled ? QStringLiteral("x") : QStringLiteral("  \t "));
        }
    }
    t.click(QStringLiteral("cmdSalva"));

    QCOMPARE(t.env.messages.shown.size(), 1);
    const int size = recordformat::layout(t.s.archive).size;
    if (warning < 0) {
        QCOMPARE(t.env.messages.last(), RecordScreen::kInserted);
        QCOMPARE(t.bytes().size(), before.size() + size);
        QCOMPARE(t.position(), QString::number(before.size() / size + 1));
        return;
    }
    QCOMPARE(t.env.messages.shown[0].form, ShownMessage::Notice);
    QCOMPARE(t.env.messages.shown[0].kind, NoticeKind::Warning);
    QCOMPARE(t.env.messages.last(), t.s.mandatory[warning].message);
    QCOMPARE(t.focused(), t.s.mandatory[warning].field);
    QCOMPARE(t.position(), QString());
    QCOMPARE(t.fileExists(), existing >= 0);
    QCOMPARE(t.bytes(), before);
}

void TestRecordScreens::everyWayOffAChangedCardAsks_data()
{
    QTest::addColumn<QString>("key");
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
    for (const Screen& s : screens()) {
        for (const auto& a : actions) {
            for (const auto& r : replies) {
                QTest::addRow("%s, %s, %s", qPrintable(s.key), a.name, r.name)
                    << s.key << a.action << r.reply << QString::fromLatin1(a.landsOn);
            }
        }
    }
}

// Card 2 of 3 on screen, its note changed (or not), then New, an arrow, a
// card picked from the search list, or leaving the screen.
void TestRecordScreens::everyWayOffAChangedCardAsks()
{
    QFETCH(QString, key);
    QFETCH(Action, action);
    QFETCH(Reply, reply);
    QFETCH(QString, landsOn);
    Session t(key, 3);
    t.click(QStringLiteral("cmdPrimo"));
    t.click(QStringLiteral("cmdAvanti"));
    QCOMPARE(t.position(), QStringLiteral("2"));
    const QByteArray before = t.bytes();
    if (reply != Reply::Unchanged) {
        t.edit(QStringLiteral("txtNote"))->clear();
        QTest::keyClicks(t.edit(QStringLiteral("txtNote")), QStringLiteral("Modificata"));
    }
    if (reply == Reply::Yes) t.env.messages.threeWayAnswers.push_back(Answer::Yes);
    if (reply == Reply::No) t.env.messages.threeWayAnswers.push_back(Answer::No);
    if (reply == Reply::Cancel) t.env.messages.threeWayAnswers.push_back(Answer::Cancel);
    t.env.messages.shown.clear();

    switch (action) {
    case Action::New:
        t.click(QStringLiteral("cmdNuovo"));
        break;
    case Action::First:
        t.click(QStringLiteral("cmdPrimo"));
        break;
    case Action::Previous:
        t.click(QStringLiteral("cmdIndietro"));
        break;
    case Action::Next:
        t.click(QStringLiteral("cmdAvanti"));
        break;
    case Action::Last:
        t.click(QStringLiteral("cmdUltimo"));
        break;
    case Action::List:
        t.pickFromList(0);
        break;
    case Action::Leave:
        t.click(QStringLiteral("cmdEsci"));
        break;
    }

    QCOMPARE(t.questions(), reply == Reply::Unchanged ? 0 : 1);
    if (reply != Reply::Unchanged)
        QCOMPARE(t.env.messages.texts(ShownMessage::ThreeWay).first(), RecordScreen::kSaveChanges);
    if (reply == Reply::Yes) {
        QCOMPARE(t.storedNote(2), QStringLiteral("Modificata"));
        QCOMPARE(t.bytes().size(), before.size());
        QVERIFY(t.env.messages.texts().contains(RecordScreen::kUpdated));
    } else {
        QCOMPARE(t.bytes(), before);
    }

    if (reply == Reply::Cancel) {
        QVERIFY(t.screen->isVisible());
        QCOMPARE(t.position(), QStringLiteral("2"));
        QCOMPARE(t.note(), QStringLiteral("Modificata"));
        QVERIFY(t.screen->cardModified());
        return;
    }
    if (landsOn == QLatin1String("-")) {
        QVERIFY(!t.screen->isVisible());
        return;
    }
    QVERIFY(t.screen->isVisible());
    if (landsOn == QLatin1String("*")) {
        // Whichever card the list held first, the screen shows it as stored.
        QVERIFY(!t.position().isEmpty());
        QCOMPARE(t.note(), t.storedNote(t.position().toInt()));
    } else {
        QCOMPARE(t.position(), landsOn);
        QCOMPARE(t.note(), landsOn.isEmpty() ? QString() : t.storedNote(landsOn.toInt()));
    }
    QVERIFY(!t.screen->cardModified());
}

void TestRecordScreens::yesStaysWhenTheCardCannotBeSaved_data()
{
    QTest::addColumn<QString>("key");
    for (const Screen& s : screens())
        QTest::newRow(qPrintable(s.key)) << s.key;
}

// Sì saves with every check of Save: a card that Save refuses stays on screen,
// and so does the screen.
void TestRecordScreens::yesStaysWhenTheCardCannotBeSaved()
{
    QFETCH(QString, key);
    Session t(key, 3);
    const QByteArray before = t.bytes();
    QTest::keyClicks(t.edit(QStringLiteral("txtNote")), QStringLiteral("Solo una nota"));
    t.env.messages.threeWayAnswers.push_back(Answer::Yes);
    t.click(QStringLiteral("cmdUltimo"));
    QCOMPARE(t.questions(), 1);
    QCOMPARE(t.env.messages.last(), t.s.mandatory.first().message);
    QCOMPARE(t.env.messages.shown.last().kind, NoticeKind::Warning);
    QCOMPARE(t.position(), QString());
    QCOMPARE(t.note(), QStringLiteral("Solo una nota"));

    t.env.messages.threeWayAnswers.push_back(Answer::Yes);
    t.click(QStringLiteral("cmdEsci"));
    QVERIFY(t.screen->isVisible());
    QCOMPARE(t.questions(), 2);
    QCOMPARE(t.bytes(), before);
}

QTEST_MAIN(TestRecordScreens)
#include "test_record_screens.moc"
