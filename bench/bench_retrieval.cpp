// Writes 100,000 register cards, then times in the same run a plain
// sequential read of the file's bytes (the baseline), a search with three
// filled filters that lists and sorts the matching cards, listing and
// sorting every card (a search with no filter), and the summary's listing of
// a whole year. Prints each time and its ratio to the baseline.
#include "BenchArchive.h"
#include "archives/ArchiveDefinition.h"
#include "retrieval/CardListModel.h"
#include "retrieval/CardSearch.h"
#include "retrieval/SummaryGrid.h"
#include "storage/ArchiveFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

using bench::baselineRead;
using bench::kCards;
using bench::kRounds;

// What Cerca does: read every card, match, build the lines, sort them into
// the list's model.
double searchAndList(const QString& path, const QList<FieldFilter>& filters, long long& checksum)
{
    QElapsedTimer t;
    t.start();
    const CardFilter filter(layouts::mailRegister(), filters);
    std::vector<ListEntry> entries;
    ArchiveFile file;
    file.open(path, layouts::mailRegister().recordSize());
    collectLines(
        file, lines::registerLine(), [&filter](const char* r) { return filter.accepts(r); }, entries);
    file.close();
    CardListModel model;
    model.setEntries(std::move(entries));
    checksum += model.count();
    return t.nsecsElapsed() / 1e6;
}

double summary(const QString& path, long long& checksum)
{
    QElapsedTimer t;
    t.start();
    SummaryGridModel grid;
    grid.listPeriod(path, QDate(2026, 1, 1), QDate(2026, 12, 31), 2026);
    checksum += grid.rowCount();
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath("2026.prt");
    bench::writeRegisterArchive(path);
    const QList<FieldFilter> three{{QStringLiteral("optTipo"), QStringLiteral("ENTRATA")},
                                   {QStringLiteral("txtOggetto"), QStringLiteral("pratica n. 1")},
                                   {QStringLiteral("txtMittente"), QStringLiteral("forlì")}};
    long long checksum = 0;
    baselineRead(path, checksum); // warm the page cache for all
    double base = 1e18, filtered = 1e18, everything = 1e18, grid = 1e18;
    for (int round = 0; round < kRounds; ++round) {
        base = std::min(base, baselineRead(path, checksum));
        filtered = std::min(filtered, searchAndList(path, three, checksum));
        everything = std::min(everything, searchAndList(path, {}, checksum));
        grid = std::min(grid, summary(path, checksum));
    }
    long long matches = 0;
    searchAndList(path, three, matches);
    std::printf("cards: %d (%.1f MB)\n", kCards, kCards * 3403 / 1e6);
    std::printf("baseline sequential read:            %7.1f ms\n", base);
    std::printf("search, 3 filters, %5lld lines:      %7.1f ms  ratio %.2f (goal: within 3)\n", matches,
                filtered, filtered / base);
    std::printf("all %d lines built and sorted:   %7.1f ms  ratio %.2f\n", kCards, everything,
                everything / base);
    std::printf("summary grid of %d rows:         %7.1f ms  ratio %.2f\n", kCards, grid, grid / base);
    std::printf("(checksum %lld)\n", checksum);
    return 0;
}
