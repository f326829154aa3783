// Work stopped through its job: the summary grid, the export grid and the
// spreadsheet files stay exactly as they were, and work left to run gives
// what it gives without a job.
#include "support/RecordFormat.h"

#include "archives/ArchiveDefinition.h"
#include "output/SpreadsheetFormat.h"
#include "output/SpreadsheetGrid.h"
#include "output/XlsxExport.h"
#include "retrieval/CardSearch.h"
#include "retrieval/SummaryGrid.h"
#include "storage/ArchiveFile.h"
#include "storage/Job.h"
#include "storage/StorageError.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <thread>

using recordformat::Archive;
using recordformat::Card;

namespace {

// Builds count register cards numbered from 1 and dated day 1 + i % 28 of March 2026. With 300
// cards, days 1 to 20 fall on eleven cards each and days 21 to 28 on ten. Each subject wraps its
// index in blanks, an ampersand and angle brackets.
QList<Card> registerCards(int count)
{
    QList<Card> cards;
    for (int i = 0; i < count; ++i) {
        Card c(Archive::Register);
        c.set(u"txtNumero", QString::number(i + 1))
            .set(u"txtDataReg", QStringLiteral("%1/03/2026").arg(1 + i % 28))
            .set(u"txtOggetto", QStringLiteral(" Oggetto & <%1> ").arg(i));
        cards.append(c);
    }
    return cards;
}

// A job that stops the work once `after` steps are done.
Job stopAfter(std::int64_t after, int* reports = nullptr)
{
    // The callback lets work go on while done is below after, and the second argument sets one
    // report every 16 steps. The stop therefore falls at the first multiple of 16 that reaches
    // after: stopAfter(50) stops at 64.
    return Job(
        [after, reports](std::int64_t done, std::int64_t) {
            if (reports) ++*reports;
            return done < after;
        },
        16);
}

// Gives one string per row, each cell followed by '|', so two whole grids, edits included, compare
// in one QCOMPARE.
QStringList cells(const QAbstractItemModel& m)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r) {
        QString row;
        for (int c = 0; c < m.columnCount(); ++c)
            row += m.index(r, c).data().toString() + u'|';
        out.append(row);
    }
    return out;
}

} // namespace

// Each case stops work through a Job at a chosen point and checks that what was there stays
// unchanged. It then lets the same work finish with a Job that never stops and compares the result
// with a run that has no Job.
class WorkCancel : public QObject {
    Q_OBJECT
private slots:
    void init();

    void jobReportsAndStops();
    void stepsRunAside();
    void stoppedScanThrowsAndFullScanMatches();
    void stoppedSummaryKeepsTheGrid();
    void stoppedExportGridKeepsTheGrid();
    void stoppedWritersLeaveTheFile_data();
    void stoppedWritersLeaveTheFile();

private:
    QTemporaryDir m_dir;
    QString m_register;
};

// Qt Test calls init before each test function, so every case reads a register rewritten with 300
// cards.
void WorkCancel::init()
{
    QVERIFY(m_dir.isValid());
    m_register = m_dir.filePath(QStringLiteral("2026.prt"));
    QVERIFY(recordformat::writeFile(m_register, registerCards(300)));
}

void WorkCancel::jobReportsAndStops()
{
    QList<std::pair<std::int64_t, std::int64_t>> heard;
    Job job(
        [&heard](std::int64_t done, std::int64_t total) {
            heard.append({done, total});
            return done < 6;
        },
        3);
    // begin reports (0, 10) at once, and with an interval of 3 the third step reports (3, 10). The
    // sixth step's report returns false, so that step throws but still counts toward done, which
    // reads 6.
    job.begin(10);
    job.step();
    job.step();
    job.step();
    QCOMPARE(heard, (QList<std::pair<std::int64_t, std::int64_t>>{{0, 10}, {3, 10}}));
    job.step();
    job.step();
    QVERIFY_THROWS_EXCEPTION(JobCancelled, job.step());
    QCOMPARE(job.done(), 6);

    // Without a report nothing stops.
    Job plain;
    plain.begin(1);
    for (int i = 0; i < 100000; ++i)
        plain.step();
    QCOMPARE(plain.done(), 100000);
}

// A step that cannot report runs on a thread of its own while the report goes
// on being heard; a stop asked meanwhile takes effect once the step is over.
void WorkCancel::stepsRunAside()
{
    const auto here = std::this_thread::get_id();
    std::thread::id ranOn;
    bool finished = false;
    // The 200 ms sleep gives runAside time to report several times while it waits. ranOn and
    // finished are read only after runAside returns.
    const auto slowStep = [&] {
        ranOn = std::this_thread::get_id();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        finished = true;
    };

    QList<std::pair<std::int64_t, std::int64_t>> heard;
    Job going([&heard](std::int64_t done, std::int64_t total) {
        heard.append({done, total});
        return true;
    });
    going.runAside(slowStep);
    QVERIFY(finished);
    QVERIFY(ranOn != here);
    // Heard all along, as a stretch of unknown length.
    QVERIFY2(heard.size() >= 4, qPrintable(QString::number(heard.size())));
    QVERIFY(std::all_of(heard.cbegin(), heard.cend(), [](const auto& h) { return h == std::pair<std::int64_t, std::int64_t>{0, 0}; }));

    finished = false;
    int asked = 0;
    // The second question is already refused, yet finished is set: runAside waits for the step to
    // end before it throws JobCancelled.
    Job stopping([&asked](std::int64_t, std::int64_t) { return ++asked < 2; });
    QVERIFY_THROWS_EXCEPTION(JobCancelled, stopping.runAside(slowStep));
    QVERIFY(finished);

    // The step's own failure comes through as it was thrown.
    Job plain([](std::int64_t, std::int64_t) { return true; });
    QVERIFY_THROWS_EXCEPTION(StorageError, plain.runAside([] { throw StorageError(QStringLiteral("disk")); }));

    // Without a report the step runs in place.
    Job::runAside(nullptr, slowStep);
    // ranOn was last set on the other thread, so equality with here shows the step ran on the
    // calling thread.
    QCOMPARE(ranOn, here);
}

void WorkCancel::stoppedScanThrowsAndFullScanMatches()
{
    const LineFormat& format = lines::registerLine();
    ArchiveFile file;
    file.open(m_register, format.layout().recordSize());
    std::vector<ListEntry> plain;
    collectLines(
        file, format, [](const char*) { return true; }, plain);

    int reports = 0;
    // The 300-card file never brings done near 1000, so this Job only listens. More than ten
    // reports, at one per 16 steps, show it was asked all through the scan.
    Job going = stopAfter(1000, &reports);
    std::vector<ListEntry> withJob;
    collectLines(
        file, format, [](const char*) { return true; }, withJob, &going);
    QVERIFY(reports > 10);
    QCOMPARE(withJob.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        QCOMPARE(withJob[i].line, plain[i].line);
        QCOMPARE(withJob[i].position, plain[i].position);
    }

    // Once stopped, collectLines throws, but the entries gathered before the stop stay in the
    // vector.
    Job stopping = stopAfter(100);
    std::vector<ListEntry> stopped;
    QVERIFY_THROWS_EXCEPTION(JobCancelled,
                             collectLines(
                                 file, format, [](const char*) { return true; }, stopped, &stopping));
    QVERIFY(!stopped.empty());
    QVERIFY(stopped.size() < plain.size());
}

void WorkCancel::stoppedSummaryKeepsTheGrid()
{
    SummaryGridModel plain;
    // 220 of the 300 cards fall on days 1 to 20 of March.
    QVERIFY(plain.listPeriod(m_register, QDate(2026, 3, 1), QDate(2026, 3, 20), 2026));
    QVERIFY(plain.rowCount() > 100);

    // Stopped on a fresh grid: the ten designed rows stay.
    SummaryGridModel grid;
    Job stopping = stopAfter(50);
    QVERIFY_THROWS_EXCEPTION(JobCancelled, grid.listPeriod(m_register, QDate(2026, 3, 1), QDate(2026, 3, 20),
                                                           2026, nullptr, &stopping));
    QCOMPARE(grid.rowCount(), SummaryGridModel::kDesignedRows);
    QCOMPARE(grid.cell(0, 0), QString());

    // Reloading the grid that was stopped once must give the same cells as a grid that never saw a
    // Job.
    Job going = stopAfter(1000);
    QVERIFY(grid.listPeriod(m_register, QDate(2026, 3, 1), QDate(2026, 3, 20), 2026, nullptr, &going));
    QCOMPARE(cells(grid), cells(plain));
    // This edit lets the stopped reload below show that user changes survive, not only loaded
    // data.
    QVERIFY(grid.setData(grid.index(2, 8), QStringLiteral("Corretto"), Qt::EditRole));
    const QStringList before = cells(grid);

    // Stopped over another period, late: the grid and its edit stay.
    Job late = stopAfter(280);
    QVERIFY_THROWS_EXCEPTION(JobCancelled, grid.listPeriod(m_register, QDate(2026, 3, 5), QDate(2026, 3, 6),
                                                           2026, nullptr, &late));
    QCOMPARE(cells(grid), before);
    QVERIFY(!grid.readFailed());
}

void WorkCancel::stoppedExportGridKeepsTheGrid()
{
    const SheetFormat& format = sheetFormat(SheetKind::Register);
    ArchiveGridModel plain(format);
    QVERIFY(plain.load(m_register));
    QCOMPARE(plain.rowCount(), 300);

    ArchiveGridModel grid(format);
    Job going = stopAfter(1000);
    QVERIFY(grid.load(m_register, &going));
    QCOMPARE(cells(grid), cells(plain));
    // The search starts at column 1 and takes the first column of row 4 that accepts edits, so the
    // format must have one.
    int editable = 1;
    while (!(grid.flags(grid.index(4, editable)) & Qt::ItemIsEditable))
        ++editable;
    QVERIFY(grid.setData(grid.index(4, editable), QStringLiteral("Cambiato")));
    const QStringList before = cells(grid);

    Job stopping = stopAfter(200);
    QVERIFY_THROWS_EXCEPTION(JobCancelled, grid.load(m_register, &stopping));
    QCOMPARE(cells(grid), before);
}

void WorkCancel::stoppedWritersLeaveTheFile_data()
{
    QTest::addColumn<bool>("workbook");
    QTest::addColumn<bool>("whileFinishing"); // stopped in the flush or zipping that follows the rows
    QTest::newRow("spreadsheet, among the rows") << false << false;
    QTest::newRow("spreadsheet, while flushing") << false << true;
    QTest::newRow("workbook, among the rows") << true << false;
    QTest::newRow("workbook, while zipping") << true << true;
}

void WorkCancel::stoppedWritersLeaveTheFile()
{
    QFETCH(bool, workbook);
    QFETCH(bool, whileFinishing);
    const SheetFormat& format = sheetFormat(SheetKind::Register);
    ArchiveGridModel grid(format);
    QVERIFY(grid.load(m_register));
    const QString target =
        m_dir.filePath(workbook ? QStringLiteral("Protocollo.xlsx") : QStringLiteral("Protocollo.xls"));
    {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the old sheet");
    }
    // The listing includes hidden files and is taken after the old file exists. Any file a stopped
    // writer leaves behind therefore changes it.
    const QStringList folder = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);

    const auto write = [&](Job* job) {
        if (workbook) {
            writeWorkbook(target, format, format.worksheetName, grid, job);
            return;
        }
        writeSpreadsheetFile(target, format, format.worksheetName, grid, job);
    };
    // The rows report (done, 300); what follows them, (0, 0).
    bool rowsDone = false;
    // Rows report only every 16 steps, so the last row report can fall up to 16 short of 300, and
    // 288 ≥ 284 sets rowsDone. Only a later report with total 0, from the finishing stage, is
    // refused.
    Job finishing([&rowsDone](std::int64_t done, std::int64_t total) {
        if (total > 0 && done >= total - 16) rowsDone = true;
        return !(rowsDone && total == 0);
    }, 16);
    Job stopping = whileFinishing ? std::move(finishing) : stopAfter(150);
    QVERIFY_THROWS_EXCEPTION(JobCancelled, write(&stopping));
    // Under stopAfter(150) the finishing callback never runs, so rowsDone stays false, which tells
    // the two stopping points apart.
    QCOMPARE(rowsDone, whileFinishing);
    QFile after(target);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), QByteArray("the old sheet"));
    after.close();
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), folder);

    Job going = stopAfter(1000);
    write(&going);
    QVERIFY(after.open(QIODevice::ReadOnly));
    const QByteArray written = after.readAll();
    // The workbook is checked only for the zip signature. The spreadsheet must match, byte for
    // byte, what writeSpreadsheet writes without a Job.
    if (workbook) {
        QVERIFY(written.startsWith("PK"));
    } else {
        QBuffer plain;
        plain.open(QIODevice::WriteOnly);
        writeSpreadsheet(plain, format, format.worksheetName, grid);
        QCOMPARE(written, plain.data());
    }
}

QTEST_GUILESS_MAIN(WorkCancel)
#include "test_work_cancel.moc"
