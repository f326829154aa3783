/*
 * Starts several copies of the appender program at once on one archive file and checks that locked
 * appends keep every card while count-then-write without the lock loses some. runWriters starts
 * every writer before waiting on any, so their openings and writes overlap. It then reads the file
 * back card by card and collects field 0 of each card, which each writer fills as writer-index,
 * such as 2-17. The first test expects exactly kWriters × kCardsEach distinct numbers; the second
 * passes the unlocked mode with a 200 µs pause and expects fewer.
 */
#include "archives/ArchiveDefinition.h"
#include "storage/ArchiveFile.h"

#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace {

constexpr int kWriters = 4;
constexpr int kCardsEach = 250;

// Runs the writers side by side and returns every protocol number found in the
// file, one entry per card.
QStringList runWriters(const QString& path, const QStringList& extra)
{
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int w = 0; w < kWriters; ++w) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(APPENDER_PATH),
                 QStringList{path, QString::number(w), QString::number(kCardsEach)} + extra);
        writers.push_back(std::move(p));
    }
    for (auto& p : writers) {
        // A writer that runs past two minutes or exits non-zero turns the result into a one-entry
        // list holding its error output, so both tests fail on it rather than read a half-written
        // file.
        if (!p->waitForFinished(120000) || p->exitCode() != 0)
            return {QStringLiteral("writer failed: ") + QString::fromLocal8Bit(p->readAllStandardError())};
    }
    QStringList numbers;
    ArchiveFile file;
    file.open(path, layouts::mailRegister().recordSize());
    Record r(layouts::mailRegister());
    while (!file.atEnd()) {
        file.readNext(r.bytes());
        numbers.append(r.text(0));
    }
    file.close();
    return numbers;
}

} // namespace

class TestConcurrency final : public QObject {
    Q_OBJECT
private slots:
    void concurrentAppendsKeepEveryCard();
    void withoutTheLockCardsAreLost();
};

void TestConcurrency::concurrentAppendsKeepEveryCard()
{
    QTemporaryDir dir;
    const QStringList numbers = runWriters(dir.filePath("2026.prt"), {});
    QCOMPARE(numbers.size(), kWriters * kCardsEach);
    // A set that stays as large as the list means no number appears twice; with 4 × 250 both must
    // be 1000.
    const QSet<QString> unique(numbers.begin(), numbers.end());
    QCOMPARE(unique.size(), kWriters * kCardsEach);
    for (int w = 0; w < kWriters; ++w) {
        for (int i = 0; i < kCardsEach; ++i)
            QVERIFY(unique.contains(QStringLiteral("%1-%2").arg(w).arg(i)));
    }
}

// The same writers counting and writing without the lock overwrite one
// another's cards: the fault that the lock is there to prevent.
void TestConcurrency::withoutTheLockCardsAreLost()
{
    QTemporaryDir dir;
    const QStringList numbers =
        runWriters(dir.filePath("2026.prt"), {QStringLiteral("unlocked"), QStringLiteral("200")});
    // Ruling out a failed writer first means a small set below can only come from cards lost to
    // the race.
    QVERIFY(!numbers.isEmpty() && !numbers.first().startsWith(QLatin1String("writer failed")));
    const QSet<QString> unique(numbers.begin(), numbers.end());
    QVERIFY2(unique.size() < kWriters * kCardsEach,
             qPrintable(QStringLiteral("%1 cards survived").arg(unique.size())));
}

QTEST_GUILESS_MAIN(TestConcurrency)
#include "test_concurrency.moc"
