// Saving register cards from several copies of the program on one folder:
// real processes, one archive file, read back afterwards.
#include "archives/ArchiveDefinition.h"
#include "support/RecordFormat.h"

#include "screens/CardSave.h"
#include "storage/ArchiveFile.h"
#include "storage/RecordLayout.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace {

using recordformat::Archive;
using recordformat::Card;

const RecordLayout& kLayout = layouts::mailRegister();

int numberField()
{
    return kLayout.indexOf(QStringLiteral("txtNumero"));
}

Record card(const QString& number, const QString& subject)
{
    Record r(kLayout);
    r.setText(QStringLiteral("txtNumero"), number);
    r.setText(QStringLiteral("txtOggetto"), subject);
    return r;
}

// The files are written and read back through the record format of
// tests/support; the program's own records are only what the calls take.
void writeCards(const QString& path, const QStringList& numbers)
{
    QList<Card> cards;
    for (const QString& n : numbers)
        cards.append(
            Card(Archive::Register).set("txtNumero", n).set("txtOggetto", QStringLiteral("Oggetto ") + n));
    QVERIFY(recordformat::writeFile(path, cards));
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

QList<Card> readCards(const QString& path)
{
    const QByteArray bytes = fileBytes(path);
    const int size = recordformat::layout(Archive::Register).size;
    QList<Card> out;
    for (int k = 0; (k + 1) * size <= bytes.size(); ++k)
        out.append(recordformat::cardAt(bytes, Archive::Register, k));
    return out;
}

// A stored card as the screen would hold it after loading it.
Record loadedRecord(const Card& card)
{
    Record r(kLayout);
    r.bytes() = card.bytes();
    return r;
}

cardsave::Numbering registerNumbering(const QString& proposed, qint64 first = 1)
{
    cardsave::Numbering n;
    n.field = numberField();
    n.proposed = proposed;
    n.first = first;
    return n;
}

struct Saved {
    QStringList printed; // numbers the copies reported, in no particular order
    QString failure;
};

// Starts `copies` savers side by side, each pressing New and Salva `saves` times.
Saved runSavers(const QString& path, int copies, int saves, const QStringList& extra)
{
    std::vector<std::unique_ptr<QProcess>> savers;
    for (int w = 0; w < copies; ++w) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(CARD_SAVER_PATH),
                 QStringList{QStringLiteral("new-save"), path, QString::number(w), QString::number(saves)} +
                     extra);
        savers.push_back(std::move(p));
    }
    Saved out;
    for (auto& p : savers) {
        if (!p->waitForFinished(120000) || p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0) {
            out.failure =
                QStringLiteral("saver failed: ") + QString::fromLocal8Bit(p->readAllStandardError());
            return out;
        }
        out.printed += QString::fromLatin1(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }
    return out;
}

} // namespace

class TestCardSave final : public QObject {
    Q_OBJECT
private slots:
    void concurrentNewAndSaveGiveEveryNumberOnce_data();
    void concurrentNewAndSaveGiveEveryNumberOnce();
    void numbersProposedAtNewCollideWithoutTheRule();
    void typedNumberIsKeptAndCheckedAgainstTheFile();
    void correctionByAnotherCopyIsNeverOverwritten();
    void updateComparesTextsNotLeftoverBytes();
    void writeLockHoldsOtherCopiesBack();
    void checksUnderTheLockSeeOtherCopiesWrites();
};

void TestCardSave::concurrentNewAndSaveGiveEveryNumberOnce_data()
{
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("saves");
    QTest::addColumn<int>("first");
    QTest::addColumn<QString>("year");
    QTest::addColumn<int>("pauseMicros");
    QTest::newRow("two copies, first number 1") << 2 << 40 << 1 << QStringLiteral("-") << 1000;
    QTest::newRow("five copies, 101 and the year") << 5 << 30 << 101 << QStringLiteral("2026") << 1500;
    QTest::newRow("four copies, no pause") << 4 << 100 << 1 << QStringLiteral("-") << 0;
}

// Every copy proposes its numbers from a count that the others keep changing;
// the file must still hold first, first+1, ... in card order, each once, and
// each copy must have been told the number its card got.
void TestCardSave::concurrentNewAndSaveGiveEveryNumberOnce()
{
    QFETCH(int, copies);
    QFETCH(int, saves);
    QFETCH(int, first);
    QFETCH(QString, year);
    QFETCH(int, pauseMicros);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("2026.prt"));

    const Saved saved =
        runSavers(path, copies, saves, {QString::number(first), year, QString::number(pauseMicros)});
    QVERIFY2(saved.failure.isEmpty(), qPrintable(saved.failure));

    const QList<Card> stored = readCards(path);
    QCOMPARE(stored.size(), copies * saves);
    const QString suffix = year == QLatin1String("-") ? QString() : QLatin1Char('/') + year;
    QSet<QString> subjects;
    for (int k = 0; k < stored.size(); ++k) {
        QCOMPARE(stored[k].text("txtNumero"), QString::number(first + k) + suffix);
        subjects.insert(stored[k].text(QStringLiteral("txtOggetto")));
    }
    QCOMPARE(subjects.size(), copies * saves);

    QStringList reported = saved.printed;
    QStringList expected;
    for (int k = 0; k < copies * saves; ++k)
        expected.append(QString::number(first + k) + suffix);
    reported.sort();
    expected.sort();
    QCOMPARE(reported, expected);
}

// The same copies storing the number proposed at New as it stands: the fault
// that giving the number at Save removes, shown to be within reach of the load
// above.
void TestCardSave::numbersProposedAtNewCollideWithoutTheRule()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("2026.prt"));
    const Saved saved = runSavers(
        path, 4, 25,
        {QStringLiteral("1"), QStringLiteral("-"), QStringLiteral("2000"), QStringLiteral("typed")});
    QVERIFY2(saved.failure.isEmpty(), qPrintable(saved.failure));
    QSet<QString> numbers;
    const QList<Card> stored = readCards(path);
    QCOMPARE(stored.size(), 100);
    for (const Card& c : stored)
        numbers.insert(c.text("txtNumero"));
    QVERIFY2(numbers.size() < stored.size(), "no two copies proposed the same number");
}

void TestCardSave::typedNumberIsKeptAndCheckedAgainstTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("2026.prt"));
    writeCards(path, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    ArchiveFile file;
    file.open(path, kLayout.recordSize());

    // New proposed 3 when the file held two cards; the user typed 2 over it.
    Record typed = card(QStringLiteral(" 2 "), QStringLiteral("Nuova"));
    cardsave::Result r = cardsave::insert(file, typed, registerNumbering(QStringLiteral("3")));
    QCOMPARE(r.outcome, cardsave::Outcome::NumberTaken);
    QCOMPARE(r.number, QStringLiteral("2"));
    QCOMPARE(file.count(), 3);

    cardsave::Numbering agreed = registerNumbering(QStringLiteral("3"));
    agreed.acceptTaken = true;
    r = cardsave::insert(file, typed, agreed);
    QCOMPARE(r.outcome, cardsave::Outcome::Written);
    QCOMPARE(r.index, 3);
    QCOMPARE(r.number, QStringLiteral("2"));

    // A number no card holds is kept even though the file grew since New.
    Record free = card(QStringLiteral("77"), QStringLiteral("Altra"));
    r = cardsave::insert(file, free, registerNumbering(QStringLiteral("3")));
    QCOMPARE(r.outcome, cardsave::Outcome::Written);
    QCOMPARE(r.number, QStringLiteral("77"));

    // The proposed number, the file not grown since New: kept as proposed.
    Record proposed = card(QStringLiteral("6"), QStringLiteral("Proposta"));
    r = cardsave::insert(file, proposed, registerNumbering(QStringLiteral("6")));
    QCOMPARE(r.number, QStringLiteral("6"));

    // Another copy typed 8 by hand as card 7; the number New proposed from
    // six cards (7) is now the count's (8), which is held: 9 is given.
    Record typedElsewhere = card(QStringLiteral("8"), QStringLiteral("Altrove"));
    QCOMPARE(cardsave::insert(file, typedElsewhere, registerNumbering({})).outcome,
             cardsave::Outcome::Written);
    Record next = card(QStringLiteral("7"), QStringLiteral("Seguente"));
    r = cardsave::insert(file, next, registerNumbering(QStringLiteral("7")));
    QCOMPARE(r.number, QStringLiteral("9"));
    QCOMPARE(next.text(numberField()), QStringLiteral("9"));
    file.close();

    const QList<Card> stored = readCards(path);
    QStringList numbers;
    for (const Card& c : stored)
        numbers.append(c.text("txtNumero"));
    QCOMPARE(numbers, (QStringList{"1", "2", "3", "2", "77", "6", "8", "9"}));

    // Correcting a stored card to a number another card holds is refused the
    // same way; keeping its own number is not.
    file.open(path, kLayout.recordSize());
    Record third = loadedRecord(stored[2]);
    third.setText(QStringLiteral("txtOggetto"), QStringLiteral("Corretto"));
    QCOMPARE(cardsave::update(file, 2, third, stored[2].bytes(), registerNumbering({})).outcome,
             cardsave::Outcome::Written);
    Record renumbered = loadedRecord(stored[4]);
    renumbered.setText(numberField(), QStringLiteral("6"));
    QCOMPARE(cardsave::update(file, 4, renumbered, stored[4].bytes(), registerNumbering({})).outcome,
             cardsave::Outcome::NumberTaken);
    file.close();
    QCOMPARE(readCards(path)[4].text("txtNumero"), QStringLiteral("77"));
}

// The screen loaded card 2; another copy corrected it before the screen saved.
void TestCardSave::correctionByAnotherCopyIsNeverOverwritten()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("2026.prt"));
    writeCards(path, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    const QByteArray original = fileBytes(path);
    const Record loaded = loadedRecord(readCards(path)[1]);

    QCOMPARE(
        QProcess::execute(QStringLiteral(CARD_SAVER_PATH),
                          {QStringLiteral("correct"), path, QStringLiteral("2"), QStringLiteral("txtOggetto"),
                           QStringLiteral("Corretto dall'altra postazione")}),
        0);
    const QByteArray afterOther = fileBytes(path);

    Record mine = loaded;
    mine.setText(QStringLiteral("txtNote"), QStringLiteral("Nota di questa postazione"));
    ArchiveFile file;
    file.open(path, kLayout.recordSize());
    const cardsave::Result r = cardsave::update(file, 1, mine, loaded.bytes());
    file.close();
    QCOMPARE(r.outcome, cardsave::Outcome::StoredChanged);
    QCOMPARE(fileBytes(path), afterOther);
    Record stored(kLayout);
    stored.bytes() = r.stored;
    QCOMPARE(stored.text(QStringLiteral("txtOggetto")), QStringLiteral("Corretto dall'altra postazione"));

    // Overwriting on purpose: checked against the card now stored, it goes through.
    file.open(path, kLayout.recordSize());
    QCOMPARE(cardsave::update(file, 1, mine, r.stored).outcome, cardsave::Outcome::Written);
    file.close();
    const QList<Card> after = readCards(path);
    QCOMPARE(after.size(), 3);
    QCOMPARE(after[1].text(QStringLiteral("txtNote")), QStringLiteral("Nota di questa postazione"));
    QCOMPARE(after[1].text(QStringLiteral("txtOggetto")), QStringLiteral("Oggetto 2"));
    QCOMPARE(after[0].bytes(), recordformat::cardAt(original, Archive::Register, 0).bytes());
    QCOMPARE(after[2].bytes(), recordformat::cardAt(original, Archive::Register, 2).bytes());
}

// The bytes after each text carry leftovers of other cards; a copy that wrote
// the same texts with other leftovers has changed nothing.
void TestCardSave::updateComparesTextsNotLeftoverBytes()
{
    const QString longSubject = QStringLiteral("Oggetto lungo che lascia resti");
    const Record fresh = card(QStringLiteral("5"), QStringLiteral("Oggetto"));
    Record reused = card(QStringLiteral("5"), longSubject);
    reused.setText(QStringLiteral("txtOggetto"), QStringLiteral("Oggetto")); // the rest stays behind
    QVERIFY(fresh.bytes() != reused.bytes());
    QVERIFY(cardsave::sameContent(kLayout, fresh.bytes(), reused.bytes()));
    QVERIFY(!cardsave::sameContent(kLayout, fresh.bytes(), card(QStringLiteral("5"), longSubject).bytes()));
    QVERIFY(!cardsave::sameContent(kLayout, fresh.bytes(),
                                   card(QStringLiteral("6"), QStringLiteral("Oggetto")).bytes()));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("2026.prt"));
    ArchiveFile file;
    file.open(path, kLayout.recordSize());
    file.append(reused.bytes());
    Record mine = fresh;
    mine.setText(QStringLiteral("txtNote"), QStringLiteral("Nota"));
    QCOMPARE(cardsave::update(file, 0, mine, fresh.bytes()).outcome, cardsave::Outcome::Written);
    file.close();
    QCOMPARE(readCards(path)[0].text(QStringLiteral("txtNote")), QStringLiteral("Nota"));
}

// While one copy holds the lock between its check and its write, another
// copy's save waits for it.
void TestCardSave::writeLockHoldsOtherCopiesBack()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("2026.prt"));
    writeCards(path, {QStringLiteral("1")});
    ArchiveFile file;
    file.open(path, kLayout.recordSize());
    QProcess other;
    {
        const ArchiveFile::WriteLock lock(file);
        other.start(QStringLiteral(CARD_SAVER_PATH),
                    {QStringLiteral("new-save"), path, QStringLiteral("9"), QStringLiteral("1"),
                     QStringLiteral("1"), QStringLiteral("-"), QStringLiteral("0")});
        QVERIFY(other.waitForStarted());
        QVERIFY(!other.waitForFinished(700));
        QCOMPARE(file.count(), 1);
        // Writes through the holder keep the lock rather than taking it anew.
        file.append(card(QStringLiteral("2"), QStringLiteral("Mia")).bytes());
        QVERIFY(!other.waitForFinished(200));
    }
    QVERIFY(other.waitForFinished(20000));
    QCOMPARE(other.exitCode(), 0);
    file.close();
    const QList<Card> stored = readCards(path);
    QCOMPARE(stored.size(), 3);
    QCOMPARE(stored[2].text("txtNumero"), QStringLiteral("3"));
    QCOMPARE(QString::fromLatin1(other.readAllStandardOutput()).trimmed(), QStringLiteral("3"));
}

// A copy that read the file before taking the lock checks what the file
// holds under the lock, not what it read before.
void TestCardSave::checksUnderTheLockSeeOtherCopiesWrites()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("2026.prt"));
    writeCards(path, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    ArchiveFile file;
    file.open(path, kLayout.recordSize());
    Record r(kLayout);
    while (!file.atEnd())
        file.readNext(r.bytes());
    QCOMPARE(QProcess::execute(QStringLiteral(CARD_SAVER_PATH),
                               {QStringLiteral("correct"), path, QStringLiteral("2"),
                                QStringLiteral("txtNumero"), QStringLiteral("9")}),
             0);
    Record typed = card(QStringLiteral("9"), QStringLiteral("Nuova"));
    QCOMPARE(cardsave::insert(file, typed, registerNumbering({})).outcome, cardsave::Outcome::NumberTaken);
    file.close();
    QCOMPARE(readCards(path).size(), 3);
}

QTEST_GUILESS_MAIN(TestCardSave)
#include "test_card_save.moc"
