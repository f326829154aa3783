// Records read on one thread and worked through on another: every record
// exactly once, in file order, with its position, around every block edge;
// a stop and a failure on either side end the scan cleanly.
#include "storage/ArchiveFile.h"
#include "storage/Job.h"
#include "storage/ParallelScan.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace {

constexpr int kSize = 1000;
constexpr int kPerBlock = (1 << 20) / kSize; // records in a block of the scan

QByteArray recordOf(std::int64_t k)
{
    QByteArray r(kSize, Qt::Uninitialized);
    for (int i = 0; i < kSize; ++i)
        r[i] = static_cast<char>((k * 31 + i * 7) & 0xFF);
    std::memcpy(r.data(), &k, sizeof k);
    return r;
}

QString writeRecords(const QTemporaryDir& dir, std::int64_t count)
{
    const QString path = dir.filePath(QStringLiteral("records.dat"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
    for (std::int64_t k = 0; k < count; ++k)
        f.write(recordOf(k));
    return path;
}

bool twoProcessors()
{
    return std::thread::hardware_concurrency() > 1;
}

} // namespace

class TestParallelScan final : public QObject {
    Q_OBJECT
private slots:
    void everyRecordInOrder_data();
    void everyRecordInOrder();
    void stopAndFailureEndTheScan();
};

void TestParallelScan::everyRecordInOrder_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("skipped"); // records read before the scan
    QTest::newRow("empty") << 0 << 0;
    QTest::newRow("one") << 1 << 0;
    QTest::newRow("one block less one") << kPerBlock - 1 << 0;
    QTest::newRow("one block") << kPerBlock << 0;
    QTest::newRow("one block and one") << kPerBlock + 1 << 0;
    QTest::newRow("two blocks") << 2 * kPerBlock << 0;
    QTest::newRow("five blocks and some") << 5 * kPerBlock + 7 << 0;
    QTest::newRow("from the fourth record") << 3 * kPerBlock + 2 << 3;
}

void TestParallelScan::everyRecordInOrder()
{
    QFETCH(int, count);
    QFETCH(int, skipped);
    QTemporaryDir dir;
    const QString path = writeRecords(dir, count);
    QVERIFY(!path.isEmpty());
    ArchiveFile file;
    file.open(path, kSize);
    for (int i = 0; i < skipped; ++i)
        file.nextRecord();

    const auto here = std::this_thread::get_id();
    bool elsewhere = false;
    std::int64_t expected = skipped;
    QString mismatch;
    Job job([](std::int64_t, std::int64_t) { return true; }, 1);
    scanAlongside(file, &job, [&](const char* record, std::int64_t position) {
        elsewhere = elsewhere || std::this_thread::get_id() != here;
        ++expected;
        if (mismatch.isEmpty() &&
            (position != expected || std::memcmp(record, recordOf(expected - 1).constData(), kSize) != 0))
            mismatch = QStringLiteral("record %1 came as %2").arg(expected).arg(position);
    });
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    QCOMPARE(expected, std::int64_t(count));
    QCOMPARE(job.done(), std::int64_t(count - skipped));
    QVERIFY(file.atEnd());
    // Only a scan longer than a block is worked through on another thread.
    QCOMPARE(elsewhere, count - skipped > kPerBlock && twoProcessors());
}

void TestParallelScan::stopAndFailureEndTheScan()
{
    QTemporaryDir dir;
    const std::int64_t count = 6 * kPerBlock;
    const QString path = writeRecords(dir, count);
    ArchiveFile file;
    file.open(path, kSize);

    // Stopped while reading: the thread ends, having taken whole blocks only.
    std::atomic<std::int64_t> taken = 0;
    Job stopping([](std::int64_t done, std::int64_t) { return done < 2 * kPerBlock + 5; }, 1);
    QVERIFY_THROWS_EXCEPTION(JobCancelled,
                             scanAlongside(file, &stopping, [&](const char*, std::int64_t) { ++taken; }));
    const std::int64_t afterStop = taken;
    QVERIFY(afterStop <= 2 * kPerBlock + 5);
    if (twoProcessors()) QCOMPARE(afterStop % kPerBlock, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    QCOMPARE(taken.load(), afterStop);

    // A failure of the work passes through, and nothing is taken after it.
    file.rewind();
    taken = 0;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, scanAlongside(file, nullptr, [&](const char*, std::int64_t p) {
                                 ++taken;
                                 if (p == 3 * kPerBlock + 17) throw std::runtime_error("no room");
                             }));
    QCOMPARE(taken.load(), 3 * kPerBlock + 17);
}

QTEST_GUILESS_MAIN(TestParallelScan)
#include "test_parallel_scan.moc"
