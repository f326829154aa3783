// Long work in the windows: listing, summary, export fill and write show
// their progress, keep handling events, and stop on Esc or the close button
// leaving the window, its list or grid and the files as they were.
#include "RetrievalCards.h"

#include "support/TestSupport.h"

#include "output/SpreadsheetExport.h"
#include "output/SpreadsheetFormat.h"
#include "output/SpreadsheetGrid.h"
#include "output/TfrmExpAtti.h"
#include "output/XlsxExport.h"
#include "retrieval/CardListModel.h"
#include "retrieval/CardSearch.h"
#include "retrieval/SummaryGrid.h"
#include "retrieval/TfrmDaRegistrare.h"
#include "retrieval/TfrmRiepProtocollo.h"
#include "retrieval/TfrmTrovaProtocollo.h"
#include "shell/LongWork.h"
#include "shell/Widgets.h"
#include "storage/ArchiveFile.h"

#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace fixture;

namespace {

const QString kYes = QStringLiteral("S\u00EC");

// How the user stops the work.
enum class Stop { Escape, CloseButton };

// Once the window handles its events during the next piece of work, the user
// stops it.
void stopDuringWork(QWidget* window, Stop how)
{
    QTimer::singleShot(0, window, [window, how] {
        QVERIFY(LongWork::busy());
        if (how == Stop::Escape)
            QTest::keyClick(window, Qt::Key_Escape);
        else
            window->close();
    });
}

QList<Card> registerCards(int count)
{
    QList<Card> cards;
    for (int i = 0; i < count; ++i)
        cards.append(registerCard(QString::number(count - i), QStringLiteral("%1/03/2026").arg(1 + i % 28),
                                  QStringLiteral("Oggetto %1").arg(i % 7)));
    return cards;
}

// The register of 2026, as the search and summary take it.
struct Program {
    explicit Program(const QList<Card>& cards) { writeFile(registerFile(), cards); }
    QString registerFile() const { return env.file(QStringLiteral("2026.prt")); }

    TestEnvironment env;
};

void addStops()
{
    QTest::addColumn<Stop>("how");
    QTest::newRow("Esc") << Stop::Escape;
    QTest::newRow("close button") << Stop::CloseButton;
}

} // namespace

Q_DECLARE_METATYPE(Stop)

class LongWorkScreens : public QObject {
    Q_OBJECT
private slots:
    void stoppedSearchStaysOnItsFilters_data() { addStops(); }
    void stoppedSearchStaysOnItsFilters();
    void searchHandlesEventsAndListsAsTheScanDoes();
    void stoppedSummaryKeepsItsGrid_data() { addStops(); }
    void stoppedSummaryKeepsItsGrid();
    void stoppedPendingListCloses();
    void stoppedExportFillClosesTheScreen();
    void stoppedExportWriteLeavesTheFile_data();
    void stoppedExportWriteLeavesTheFile();
    void longSortKeepsTheWindowAlive();
};

void LongWorkScreens::stoppedSearchStaysOnItsFilters()
{
    QFETCH(Stop, how);
    Program app(registerCards(5));
    TfrmTrovaProtocollo t(app.env.ctx, nullptr, app.registerFile());
    t.setTag(QStringLiteral("protocollo"));
    t.show();
    QTest::keyClicks(t.filter("txtOggetto"), "oggetto");
    stopDuringWork(&t, how);
    t.btnCerca->click();
    QVERIFY(t.isVisible());
    QVERIFY(t.panAvvio->isVisible());
    QVERIFY(!t.panContainer->isVisible());
    QVERIFY(!t.lblAttendere->isVisible());
    QCOMPARE(t.model()->count(), 0);
    QVERIFY(!t.findChild<QProgressBar*>(LongWork::kProgressName));
    QVERIFY(app.env.messages.shown.isEmpty());
    QCOMPARE(t.filter("txtOggetto")->text(), QStringLiteral("oggetto"));

    // Asked again and left alone, it lists.
    t.btnCerca->click();
    QVERIFY(t.panContainer->isVisible());
    QCOMPARE(t.model()->count(), 5);
}

void LongWorkScreens::searchHandlesEventsAndListsAsTheScanDoes()
{
    // Enough cards for the work to hand over to the events more than once.
    constexpr int kCards = 12000;
    Program app(registerCards(kCards));
    TfrmTrovaProtocollo t(app.env.ctx, nullptr, app.registerFile());
    t.setTag(QStringLiteral("protocollo"));
    t.show();
    QTest::keyClicks(t.filter("txtOggetto"), "oggetto 3");

    int fired = 0;
    bool listWasEmpty = false;
    bool progressShown = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &t, [&] {
        if (!LongWork::busy()) return;
        ++fired;
        listWasEmpty = t.model()->count() == 0 && !t.panContainer->isVisible();
        auto* bar = t.findChild<QProgressBar*>(LongWork::kProgressName);
        progressShown = bar && bar->isVisible() && t.lblAttendere->isVisible();
        // Clicks meanwhile are held back.
        QTest::mouseClick(t.btnAnnulla, Qt::LeftButton);
    });
    timer.start(0);
    t.btnCerca->click();
    timer.stop();
    QVERIFY(fired > 0);
    QVERIFY(listWasEmpty);
    QVERIFY(progressShown);
    QVERIFY(t.isVisible());
    QVERIFY(!t.findChild<QProgressBar*>(LongWork::kProgressName));

    // The same lines, in the same order, as a plain scan sorts them.
    std::vector<ListEntry> expected;
    ArchiveFile file;
    file.open(app.registerFile(), lines::registerLine().layout().recordSize());
    const CardFilter filter(lines::registerLine().layout(),
                            {FieldFilter{QStringLiteral("txtOggetto"), QStringLiteral("oggetto 3")}});
    collectLines(
        file, lines::registerLine(), [&](const char* r) { return filter.accepts(r); }, expected);
    sortEntries(expected);
    QCOMPARE(t.model()->count(), int(expected.size()));
    QVERIFY(expected.size() > 1000);
    for (int i = 0; i < t.model()->count(); ++i) {
        QCOMPARE(t.model()->entry(i).line, expected[size_t(i)].line);
        QCOMPARE(t.model()->entry(i).position, expected[size_t(i)].position);
    }
}

void LongWorkScreens::stoppedSummaryKeepsItsGrid()
{
    QFETCH(Stop, how);
    Program app(registerCards(40));
    TfrmRiepProtocollo r(app.env.ctx, nullptr, app.registerFile());
    r.show();
    QAbstractItemModel* m = r.grdRecords->model();

    // Stopped on the designed grid: ten empty rows stay.
    r.txtDataInizio->setText(QStringLiteral("1/3/2026"));
    r.txtDataFine->setText(QStringLiteral("10/3/2026"));
    stopDuringWork(&r, how);
    r.cmdTrova->click();
    QCOMPARE(m->rowCount(), SummaryGridModel::kDesignedRows);
    QCOMPARE(m->index(0, 0).data().toString(), QString());

    r.cmdTrova->click();
    const int rows = m->rowCount();
    QVERIFY(rows > 10);
    QVERIFY(m->setData(m->index(1, 8), QStringLiteral("Corretto")));
    QStringList before;
    for (int row = 0; row < rows; ++row)
        before.append(m->index(row, 1).data().toString() + "|" + m->index(row, 8).data().toString());

    // Stopped over another period: the grid and its edit stay.
    r.txtDataFine->setText(QStringLiteral("28/3/2026"));
    stopDuringWork(&r, how);
    r.cmdTrova->click();
    QVERIFY(r.isVisible());
    QStringList after;
    for (int row = 0; row < m->rowCount(); ++row)
        after.append(m->index(row, 1).data().toString() + "|" + m->index(row, 8).data().toString());
    QCOMPARE(after, before);
    QVERIFY(app.env.messages.shown.isEmpty());
}

void LongWorkScreens::stoppedPendingListCloses()
{
    TestEnvironment env;
    writeFile(env.file("Atti.pro"), {deedCard("Alfa", kYes), deedCard("Beta", kYes)});
    TfrmDaRegistrare list(env.ctx);
    stopDuringWork(&list, Stop::Escape);
    list.show();
    QCOMPARE(list.model()->count(), 0);
    QTRY_VERIFY(!list.isVisible());
    QCOMPARE(list.result(), int(QDialog::Rejected));
    QVERIFY(env.messages.shown.isEmpty());

    // Shown again and left alone, it lists.
    list.show();
    QCOMPARE(list.model()->count(), 2);
    QVERIFY(list.isVisible());
}

void LongWorkScreens::stoppedExportFillClosesTheScreen()
{
    TestEnvironment env;
    writeFile(env.file("Atti.pro"), {deedCard("Alfa", kYes), deedCard("Beta", "No")});
    TfrmExpAtti screen(env.ctx);
    stopDuringWork(&screen, Stop::CloseButton);
    screen.show();
    QCOMPARE(screen.model()->rowCount(), 0);
    QTRY_VERIFY(!screen.isVisible());
    QVERIFY(env.messages.shown.isEmpty());
}

void LongWorkScreens::stoppedExportWriteLeavesTheFile_data()
{
    QTest::addColumn<bool>("workbook");
    QTest::addColumn<Stop>("how");
    QTest::newRow("xls, Esc") << false << Stop::Escape;
    QTest::newRow("xls, close button") << false << Stop::CloseButton;
    QTest::newRow("xlsx, Esc") << true << Stop::Escape;
}

void LongWorkScreens::stoppedExportWriteLeavesTheFile()
{
    QFETCH(bool, workbook);
    QFETCH(Stop, how);
    TestEnvironment env;
    writeFile(env.file("Atti.pro"), {deedCard("Alfa", kYes), deedCard("Beta", "No")});
    const QString sheet = workbook ? QStringLiteral("Atti.xlsx") : QStringLiteral("Atti.xls");
    env.write(sheet, "the spreadsheet of yesterday");
    const QStringList folderBefore = QDir(env.folder()).entryList(QDir::Files | QDir::Hidden);

    TfrmExpAtti screen(env.ctx);
    screen.show();
    QCOMPARE(screen.model()->rowCount(), 2);
    stopDuringWork(&screen, how);
    if (workbook)
        screen.cmdEsportaXlsxClick();
    else
        screen.cmdEsportaClick();
    QVERIFY(screen.isVisible());
    QCOMPARE(env.read(sheet), QByteArray("the spreadsheet of yesterday"));
    QCOMPARE(QDir(env.folder()).entryList(QDir::Files | QDir::Hidden), folderBefore);
    // Only the question before: neither the failure nor the offer to open.
    QCOMPARE(env.messages.shown.size(), 1);
    QCOMPARE(env.messages.shown[0].text, exportmsg::kConfirm);
    QVERIFY(env.opener.urls.isEmpty());

    // Left alone, the screen writes what the writer writes on its own.
    if (workbook) {
        screen.cmdEsportaXlsxClick();
        QVERIFY(env.read(sheet).startsWith("PK"));
    } else {
        screen.cmdEsportaClick();
        QBuffer plain;
        plain.open(QIODevice::WriteOnly);
        writeSpreadsheet(plain, screen.format(), screen.format().worksheetName, *screen.model());
        QCOMPARE(env.read(sheet), plain.data());
    }
    QCOMPARE(env.messages.shown.last().text, exportmsg::kDone);
}

// A long list is sorted aside: the window goes on handling its events with
// the bar showing work of unknown length, Esc stops it and the list keeps its
// old lines; left to run, the lines come in the order a plain sort gives.
void LongWorkScreens::longSortKeepsTheWindowAlive()
{
    QWidget window;
    window.resize(600, 400);
    window.show();
    CardListModel model;
    model.setEntries({ListEntry{"old line", 1}});
    std::vector<ListEntry> lines;
    for (int i = 0; i < 300000; ++i)
        lines.push_back(ListEntry{QByteArray::number((qint64(i) * 7919) % 300000) + "/2026 oggetto", i + 1});

    bool sawBusyBar = false;
    QTimer::singleShot(0, &window, [&] {
        QVERIFY(LongWork::busy());
        const auto* bar = window.findChild<QProgressBar*>(LongWork::kProgressName);
        sawBusyBar = bar && bar->isVisible() && bar->minimum() == 0 && bar->maximum() == 0;
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    std::vector<ListEntry> copy = lines;
    QVERIFY(!runLongWork(&window, [&](Job& job) { model.setEntries(std::move(copy), &job); }));
    QVERIFY(sawBusyBar);
    QCOMPARE(model.count(), 1);
    QCOMPARE(model.entry(0).line, QByteArray("old line"));

    std::vector<ListEntry> expected = lines;
    sortEntries(expected);
    QVERIFY(runLongWork(&window, [&](Job& job) { model.setEntries(std::move(lines), &job); }));
    QCOMPARE(model.count(), int(expected.size()));
    for (int i = 0; i < model.count(); i += 997)
        QCOMPARE(model.entry(i).position, expected[size_t(i)].position);
}

QTEST_MAIN(LongWorkScreens)
#include "test_long_work.moc"
