// Writes register cards (--cards N, 100,000 unless told), then times in the
// same run a plain sequential read of the file's bytes (the baseline) and
//   search1  a search with one filled filter, its lines listed and sorted;
//   search3  the same with three filled filters;
//   listing  listing and sorting every card (a search with no filter);
//   summary  the summary's listing of a whole year;
// each printed as `name: ratio R (T ms, baseline B ms, peak RSS M MB)`.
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

// What Cerca does: read every card, match, build the lines, sort them into
// the list's model.
double searchAndList(const QString& path, const QList<FieldFilter>& filters)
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
    const double ms = t.nsecsElapsed() / 1e6;
    if (model.count() == 0) std::fprintf(stderr, "a search found nothing\n");
    return ms;
}

double summary(const QString& path)
{
    QElapsedTimer t;
    t.start();
    SummaryGridModel grid;
    grid.listPeriod(path, QDate(2026, 1, 1), QDate(2026, 12, 31), 2026);
    const double ms = t.nsecsElapsed() / 1e6;
    if (grid.rowCount() == 0) std::fprintf(stderr, "the summary is empty\n");
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    const bench::Options options = bench::parseOptions(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath("2026.prt");
    bench::writeRegisterArchive(path, options.cards);
    std::printf("cards: %lld (%.1f MB)\n", static_cast<long long>(options.cards), QFile(path).size() / 1e6);
    const QList<FieldFilter> one{{QStringLiteral("txtOggetto"), QStringLiteral("pratica n. 1")}};
    const QList<FieldFilter> three{{QStringLiteral("optTipo"), QStringLiteral("ENTRATA")},
                                   {QStringLiteral("txtOggetto"), QStringLiteral("pratica n. 1")},
                                   {QStringLiteral("txtMittente"), QStringLiteral("forlì")}};
    long long checksum = 0;
    bench::baselineRead(path, checksum); // warm the page cache for all
    double base = 1e18;
    bench::Figure search1, search3, listing, grid;
    for (int round = 0; round < options.rounds; ++round) {
        base = std::min(base, bench::baselineRead(path, checksum));
        bench::runInChild("search1", search1, [&] { return searchAndList(path, one); });
        bench::runInChild("search3", search3, [&] { return searchAndList(path, three); });
        bench::runInChild("listing", listing, [&] { return searchAndList(path, {}); });
        bench::runInChild("summary", grid, [&] { return summary(path); });
    }
    bench::print("search1", search1, base);
    bench::print("search3", search3, base);
    bench::print("listing", listing, base);
    bench::print("summary", grid, base);
    return 0;
}
