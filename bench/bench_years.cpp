// Writes a folder of twenty yearly registers holding `--cards N` cards in
// all, and a deeds archive of N cards, then times in the same run a plain sequential read of all the
// register files and of the deeds file (the baselines), a search of every
// year with one filled filter, a search of every year that lists every card,
// and the deadlines of the next 90 days. Prints each time and its ratio to its
// baseline, as the other benchmarks do.
#include "BenchArchive.h"
#include "archives/ArchiveDefinition.h"
#include "retrieval/CardSearch.h"
#include "retrieval/Deadlines.h"
#include "retrieval/YearSearch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

using bench::baselineRead;

// Deeds whose expiry dates run over three years around the benchmark's today,
// one in five flagged to register.
void writeDeedsArchive(const QString& path, qint64 cards)
{
    const RecordLayout& layout = layouts::deeds();
    Record r(layout);
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    const QDate first(2025, 1, 1);
    for (qint64 i = 0; i < cards; ++i) {
        r.setText(layout.indexOf(QStringLiteral("txtAtto")),
                  QStringLiteral("Contratto di locazione n. %1").arg(i));
        r.setText(layout.indexOf(QStringLiteral("txtDataSti")), QStringLiteral("01/02/2024"));
        r.setText(layout.indexOf(QStringLiteral("txtPrimo")), QStringLiteral("Mario Rossi"));
        r.setText(layout.indexOf(QStringLiteral("txtSecondo")), QStringLiteral("Società Immobiliare Forlì"));
        r.setText(
            layout.indexOf(QStringLiteral("txtDataSca")),
            first.addDays((static_cast<long long>(i) * 7919) % 1095).toString(QStringLiteral("dd/MM/yyyy")));
        r.setText(layout.indexOf(QStringLiteral("txtOggetto")), QStringLiteral("Locazione ad uso ufficio"));
        r.setText(layout.indexOf(QStringLiteral("chkDaRegistrare")),
                  i % 5 == 0 ? QStringLiteral("S\u00EC") : QStringLiteral("No"));
        out.write(r.bytes());
    }
}

double searchYears(const QString& folder, const QList<FieldFilter>& filters, long long& checksum)
{
    QElapsedTimer t;
    t.start();
    const YearSearchResult result = searchAllYears(folder, CardFilter(layouts::mailRegister(), filters));
    checksum += static_cast<long long>(result.entries.size());
    return t.nsecsElapsed() / 1e6;
}

double deadlines(const QString& deeds, const QString& documents, long long& checksum)
{
    QElapsedTimer t;
    t.start();
    const QDate today(2026, 6, 15);
    const DeadlineList list = collectDeadlines(deeds, documents, today, DeadlineWindow::around(today, 90));
    checksum += static_cast<long long>(list.entries.size() + list.invalid.size());
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bench::Options options = bench::parseOptions(argc, argv);
    // The register cards are spread over twenty yearly files; the deeds
    // archive holds as many cards again.
    constexpr int kYears = 20;
    const qint64 perYear = std::max<qint64>(1, options.cards / kYears);
    const qint64 deedsCards = options.cards;
    QTemporaryDir dir;
    QStringList registers;
    for (int y = 0; y < kYears; ++y) {
        registers << dir.filePath(QStringLiteral("%1.prt").arg(2026 - y));
        bench::writeRegisterArchive(registers.back(), perYear);
    }
    const QString deeds = dir.filePath(layouts::kDeedsFile);
    const QString documents = dir.filePath(layouts::kDocumentsFile);
    writeDeedsArchive(deeds, deedsCards);
    QFile(documents).open(QIODevice::WriteOnly);
    std::printf("cards: %d registers of %lld, %lld deeds\n", kYears, static_cast<long long>(perYear),
                static_cast<long long>(deedsCards));

    const QList<FieldFilter> one{{QStringLiteral("txtOggetto"), QStringLiteral("pratica n. 1")}};
    long long checksum = 0;
    auto readRegisters = [&] {
        double ms = 0;
        for (const QString& path : registers)
            ms += baselineRead(path, checksum);
        return ms;
    };
    readRegisters(); // warm the page cache for all
    baselineRead(deeds, checksum);
    double base = 1e18, deedsBase = 1e18;
    bench::Figure filtered, everything, due;
    for (int round = 0; round < options.rounds; ++round) {
        base = std::min(base, readRegisters());
        bench::runInChild("all_years1", filtered, [&] { return searchYears(dir.path(), one, checksum); });
        bench::runInChild("all_years_listing", everything, [&] { return searchYears(dir.path(), {}, checksum); });
        deedsBase = std::min(deedsBase, baselineRead(deeds, checksum));
        bench::runInChild("deadlines", due, [&] { return deadlines(deeds, documents, checksum); });
    }
    bench::print("all_years1", filtered, base);
    bench::print("all_years_listing", everything, base);
    bench::print("deadlines", due, deedsBase);
    return checksum == 42 ? 1 : 0;
}
