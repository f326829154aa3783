// Writes a folder of yearly registers (20 years of 50,000 cards unless the
// first two arguments give other counts) and a deeds archive of 100,000
// cards, then times in the same run a plain sequential read of all the
// register files and of the deeds file (the baselines), a search of every
// year with one filled filter, a search of every year that lists every card,
// and the deadlines of the next 90 days. Prints each time and its ratio to its
// baseline.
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
using bench::kRounds;

constexpr int kDeeds = 100000;

// Deeds whose expiry dates run over three years around the benchmark's today,
// one in five flagged to register.
void writeDeedsArchive(const QString& path)
{
    const RecordLayout& layout = layouts::deeds();
    Record r(layout);
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    const QDate first(2025, 1, 1);
    for (int i = 0; i < kDeeds; ++i) {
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
    const int years = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    const int cards = argc > 2 ? std::max(1, atoi(argv[2])) : 50000;
    QTemporaryDir dir;
    QStringList registers;
    for (int y = 0; y < years; ++y) {
        registers << dir.filePath(QStringLiteral("%1.prt").arg(2026 - y));
        bench::writeRegisterArchive(registers.back(), cards);
    }
    const QString deeds = dir.filePath(layouts::kDeedsFile);
    const QString documents = dir.filePath(layouts::kDocumentsFile);
    writeDeedsArchive(deeds);
    QFile(documents).open(QIODevice::WriteOnly);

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
    double base = 1e18, filtered = 1e18, everything = 1e18, deedsBase = 1e18, due = 1e18;
    for (int round = 0; round < kRounds; ++round) {
        base = std::min(base, readRegisters());
        filtered = std::min(filtered, searchYears(dir.path(), one, checksum));
        everything = std::min(everything, searchYears(dir.path(), {}, checksum));
        deedsBase = std::min(deedsBase, baselineRead(deeds, checksum));
        due = std::min(due, deadlines(deeds, documents, checksum));
    }
    std::printf("registers: %d years of %d cards (%.1f MB)\n", years, cards,
                years * double(cards) * 3403 / 1e6);
    std::printf("baseline sequential read of all years: %7.1f ms\n", base);
    std::printf("all years, 1 filter:                   %7.1f ms  ratio %.2f (goal: within 2)\n", filtered,
                filtered / base);
    std::printf("all years, every card listed:          %7.1f ms  ratio %.2f\n", everything,
                everything / base);
    std::printf("deeds: %d cards (%.1f MB)\n", kDeeds, kDeeds * 3777 / 1e6);
    std::printf("baseline sequential read of deeds:     %7.1f ms\n", deedsBase);
    std::printf("deadlines, 90 days:                    %7.1f ms  ratio %.2f (goal: within 3)\n", due,
                due / deedsBase);
    std::printf("(checksum %lld)\n", checksum);
    return 0;
}
