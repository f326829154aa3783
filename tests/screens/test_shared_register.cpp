// The register screen of one copy of the program and a second copy in another
// process, working on the same year's file. The file is written and read
// through the record format of tests/support.
#include "support/RecordFormat.h"
#include "support/TestSupport.h"

#include "screens/TfrmMenuProtocollo.h"
#include "screens/TfrmProtocollo.h"
#include "shell/TfrmAvvio.h"
#include "shell/Widgets.h"
#include "storage/Settings.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using recordformat::Archive;
using recordformat::Card;

QByteArray storedCard(const QString& number, const QString& subject)
{
    Card c(Archive::Register);
    c.set("txtNumero", number)
        .set("optEntrata", QStringLiteral("In entrata"))
        .set("txtDataReg", QStringLiteral("01/02/2026"))
        .set("txtCategoria", QStringLiteral("Categoria"))
        .set("txtOggetto", subject);
    return c.bytes();
}

// This copy: logged in, the register of 2026 open; the other copy is
// card_saver, started on the same file.
struct Copies {
    explicit Copies(int cards)
    {
        QByteArray file;
        for (int k = 1; k <= cards; ++k)
            file += storedCard(QString::number(k), QStringLiteral("Oggetto %1").arg(k));
        env.write(QStringLiteral("2026.prt"), file);
        s = &env.createScreens();
        s->frmAvvio->present();
        s->frmAvvio->imgPosta->click();
        s->frmMenuProtocollo->txtAnnoPreventivi->setText(QStringLiteral("2026"));
        s->frmMenuProtocollo->btnApriPreventivi->click();
        p = s->frmProtocollo;
    }

    QString path() const { return env.file(QStringLiteral("2026.prt")); }

    // The other copy presses New and Salva `saves` times.
    int otherSaves(int saves, int first, const QString& year) const
    {
        return QProcess::execute(QStringLiteral(CARD_SAVER_PATH),
                                 {QStringLiteral("new-save"), path(), QStringLiteral("9"),
                                  QString::number(saves), QString::number(first), year, QStringLiteral("0")});
    }
    // The other copy corrects one field of the card at `position`.
    int otherCorrects(int position, const QString& control, const QString& text) const
    {
        return QProcess::execute(QStringLiteral(CARD_SAVER_PATH), {QStringLiteral("correct"), path(),
                                                                   QString::number(position), control, text});
    }

    void fillCard()
    {
        QTest::keyClicks(p->txtCategoria, QStringLiteral("Corrispondenza"));
        QTest::keyClicks(p->txtOggetto, QStringLiteral("Lettera di questa postazione"));
        p->optEntrata->click();
    }

    QList<Card> stored() const
    {
        const QByteArray bytes = env.read(QStringLiteral("2026.prt"));
        const int size = recordformat::layout(Archive::Register).size;
        QList<Card> out;
        for (int k = 0; (k + 1) * size <= bytes.size(); ++k)
            out.append(recordformat::cardAt(bytes, Archive::Register, k));
        return out;
    }
    QStringList numbers() const
    {
        QStringList out;
        for (const Card& c : stored())
            out.append(c.text("txtNumero"));
        return out;
    }

    TestEnvironment env;
    Screens* s = nullptr;
    TfrmProtocollo* p = nullptr;
};

} // namespace

class TestSharedRegister final : public QObject {
    Q_OBJECT
private slots:
    void newThenSaveTakesTheNextFreeNumber_data();
    void newThenSaveTakesTheNextFreeNumber();
    void typedNumberAlreadyInTheYearAsks_data();
    void typedNumberAlreadyInTheYearAsks();
    void correctionFromAnotherCopyIsNotLost_data();
    void correctionFromAnotherCopyIsNotLost();
};

void TestSharedRegister::newThenSaveTakesTheNextFreeNumber_data()
{
    QTest::addColumn<int>("otherSaves");
    QTest::addColumn<bool>("withYear");
    QTest::addColumn<QString>("given");
    QTest::newRow("no other save") << 0 << false << QStringLiteral("3");
    QTest::newRow("one other save") << 1 << false << QStringLiteral("4");
    QTest::newRow("three other saves, first 100 and the year") << 3 << true << QStringLiteral("105/2026");
}

// New proposes a number; the other copy saves in the meantime; Save gives
// the card the number after the other copy's cards and says so.
void TestSharedRegister::newThenSaveTakesTheNextFreeNumber()
{
    QFETCH(int, otherSaves);
    QFETCH(bool, withYear);
    QFETCH(QString, given);
    Copies c(2);
    if (withYear) {
        const Settings settings(c.env.folder());
        settings.writeSetting(Settings::kNumberingSection, Settings::kFirstNumberKey, QStringLiteral("100"));
        settings.writeSetting(Settings::kNumberingSection, Settings::kYearSuffixKey, QStringLiteral("Sì"));
    }
    c.p->cmdNuovo->click();
    const QString proposed = c.p->txtNumero->text();
    QCOMPARE(proposed, withYear ? QStringLiteral("102/2026") : QStringLiteral("3"));
    if (otherSaves > 0)
        QCOMPARE(c.otherSaves(otherSaves, withYear ? 100 : 1,
                              withYear ? QStringLiteral("2026") : QStringLiteral("-")),
                 0);
    c.fillCard();
    c.p->cmdSalvaClick();

    const QStringList numbers = c.numbers();
    QCOMPARE(numbers.size(), 3 + otherSaves);
    QCOMPARE(numbers.last(), given);
    QCOMPARE(QSet<QString>(numbers.begin(), numbers.end()).size(), numbers.size());
    QCOMPARE(c.stored().last().text("txtOggetto"), QStringLiteral("Lettera di questa postazione"));
    QCOMPARE(c.p->txtNumero->text(), given);
    QCOMPARE(c.p->lblPosizione->text(), QString::number(numbers.size()));
    // The plain confirmation when the proposed number stood; the number given otherwise.
    QCOMPARE(c.env.messages.last(),
             otherSaves == 0 ? RecordScreen::kInserted : RecordScreen::kInsertedNumber.arg(given));
    QVERIFY(!c.p->cardModified());

    // Saved again, the card is corrected in place and keeps its number.
    c.p->txtNote->setText(QStringLiteral("Seconda stesura"));
    c.p->cmdSalvaClick();
    QCOMPARE(c.numbers().size(), 3 + otherSaves);
    QCOMPARE(c.numbers().last(), given);
    QCOMPARE(c.env.messages.last(), RecordScreen::kUpdated);
}

void TestSharedRegister::typedNumberAlreadyInTheYearAsks_data()
{
    QTest::addColumn<bool>("agree");
    QTest::newRow("Sì stores it") << true;
    QTest::newRow("No writes nothing") << false;
}

void TestSharedRegister::typedNumberAlreadyInTheYearAsks()
{
    QFETCH(bool, agree);
    Copies c(3);
    c.p->cmdNuovo->click();
    c.p->txtNumero->clear();
    QTest::keyClicks(c.p->txtNumero, QStringLiteral("2"));
    c.fillCard();
    const QByteArray before = c.env.read(QStringLiteral("2026.prt"));
    c.env.messages.answers.push_back(agree);
    c.p->cmdSalvaClick();

    QCOMPARE(c.env.messages.texts(ShownMessage::Question),
             QStringList{RecordScreen::kNumberTaken.arg(QStringLiteral("2"))});
    if (agree) {
        QCOMPARE(c.numbers(), (QStringList{"1", "2", "3", "2"}));
        QCOMPARE(c.p->lblPosizione->text(), QStringLiteral("4"));
        QCOMPARE(c.env.messages.last(), RecordScreen::kInserted);
    } else {
        QCOMPARE(c.env.read(QStringLiteral("2026.prt")), before);
        QCOMPARE(c.p->lblPosizione->text(), QString());
        QCOMPARE(c.p->txtNumero->text(), QStringLiteral("2"));
    }

    // A typed number that no card holds is stored without a question.
    c.env.messages.shown.clear();
    c.p->cmdNuovo->click();
    c.p->txtNumero->clear();
    QTest::keyClicks(c.p->txtNumero, QStringLiteral("50"));
    c.fillCard();
    c.p->cmdSalvaClick();
    QVERIFY(c.env.messages.texts(ShownMessage::Question).isEmpty());
    QCOMPARE(c.numbers().last(), QStringLiteral("50"));
    QCOMPARE(c.env.messages.last(), RecordScreen::kInserted);
}

void TestSharedRegister::correctionFromAnotherCopyIsNotLost_data()
{
    QTest::addColumn<QString>("other");  // what the other copy does to card 2
    QTest::addColumn<bool>("overwrite"); // the answer to the question
    QTest::newRow("nobody else wrote") << QString() << false;
    QTest::newRow("corrected elsewhere, shown") << QStringLiteral("Corretto altrove") << false;
    QTest::newRow("corrected elsewhere, overwritten") << QStringLiteral("Corretto altrove") << true;
}

// This copy shows card 2 and changes its note; the other copy corrects the
// subject of the same card; then this copy saves.
void TestSharedRegister::correctionFromAnotherCopyIsNotLost()
{
    QFETCH(QString, other);
    QFETCH(bool, overwrite);
    Copies c(3);
    c.p->cmdPrimo->click();
    c.p->cmdAvanti->click();
    QCOMPARE(c.p->txtOggetto->text(), QStringLiteral("Oggetto 2"));
    QTest::keyClicks(c.p->txtNote, QStringLiteral("Nota di questa postazione"));
    if (!other.isEmpty()) QCOMPARE(c.otherCorrects(2, QStringLiteral("txtOggetto"), other), 0);
    const QByteArray afterOther = c.env.read(QStringLiteral("2026.prt"));
    c.env.messages.answers.push_back(overwrite);
    c.p->cmdSalvaClick();

    const QList<Card> stored = c.stored();
    QCOMPARE(stored.size(), 3);
    if (other.isEmpty()) {
        QVERIFY(c.env.messages.texts(ShownMessage::Question).isEmpty());
        QCOMPARE(stored[1].text("txtNote"), QStringLiteral("Nota di questa postazione"));
        QCOMPARE(c.env.messages.last(), RecordScreen::kUpdated);
        // Its own save is what the screen now holds: a second save asks nothing.
        c.p->txtNote->setText(QStringLiteral("Ancora"));
        c.p->cmdSalvaClick();
        QVERIFY(c.env.messages.texts(ShownMessage::Question).isEmpty());
        QCOMPARE(c.stored()[1].text("txtNote"), QStringLiteral("Ancora"));
        return;
    }
    QCOMPARE(c.env.messages.texts(ShownMessage::Question), QStringList{RecordScreen::kStoredChanged});
    if (overwrite) {
        QCOMPARE(stored[1].text("txtNote"), QStringLiteral("Nota di questa postazione"));
        QCOMPARE(stored[1].text("txtOggetto"), QStringLiteral("Oggetto 2"));
        QCOMPARE(c.env.messages.last(), RecordScreen::kUpdated);
    } else {
        // Nothing written; the card as the other copy left it is on screen.
        QCOMPARE(c.env.read(QStringLiteral("2026.prt")), afterOther);
        QCOMPARE(c.p->txtOggetto->text(), other);
        QCOMPARE(c.p->txtNote->text(), QString());
        QCOMPARE(c.p->lblPosizione->text(), QStringLiteral("2"));
        QVERIFY(!c.env.messages.texts().contains(RecordScreen::kUpdated));
        QVERIFY(!c.p->cardModified());
    }
    QCOMPARE(stored[0].bytes(), storedCard(QStringLiteral("1"), QStringLiteral("Oggetto 1")));
    QCOMPARE(stored[2].bytes(), storedCard(QStringLiteral("3"), QStringLiteral("Oggetto 3")));
}

QTEST_MAIN(TestSharedRegister)
#include "test_shared_register.moc"
