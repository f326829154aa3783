// Writes 100,000 register cards, then times in the same run a plain
// sequential read of the file's bytes (the baseline) and a full scan that
// decodes every field of every card. Prints both and their ratio.
#include "BenchArchive.h"
#include "archives/ArchiveDefinition.h"
#include "storage/ArchiveFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

using bench::baselineRead;
using bench::kCards;
using bench::kRounds;

double decodingScan(const QString& path, long long& checksum)
{
    QElapsedTimer t;
    t.start();
    const RecordLayout& layout = layouts::mailRegister();
    Record r(layout);
    ArchiveFile file;
    file.open(path, layout.recordSize());
    while (!file.atEnd()) {
        file.readNext(r.bytes());
        for (int f = 0; f < layout.fieldCount(); ++f)
            checksum += r.text(f).size();
    }
    file.close();
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("2026.prt");
    bench::writeRegisterArchive(path);
    long long checksum = 0;
    baselineRead(path, checksum); // warm the page cache for both
    double base = 1e18, scan = 1e18;
    for (int round = 0; round < kRounds; ++round) {
        base = std::min(base, baselineRead(path, checksum));
        scan = std::min(scan, decodingScan(path, checksum));
    }
    std::printf("cards: %d (%.1f MB)\n", kCards, kCards * 3403 / 1e6);
    std::printf("baseline sequential read: %.1f ms\n", base);
    std::printf("full decoding scan:       %.1f ms\n", scan);
    std::printf("ratio scan/baseline:      %.2f (goal: within 4)\n", scan / base);
    std::printf("(checksum %lld)\n", checksum);
    return 0;
}
