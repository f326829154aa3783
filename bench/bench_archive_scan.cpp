// Writes register cards (--cards N, 100,000 unless told), then times in the
// same run a plain sequential read of the file's bytes (the baseline) and a
// full scan that decodes every field of every card:
//   scan: ratio R (T ms, baseline B ms, peak RSS M MB)
#include "BenchArchive.h"
#include "archives/ArchiveDefinition.h"
#include "storage/ArchiveFile.h"
#include "storage/FieldCodec.h"
#include "storage/ParallelScan.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double decodingScan(const QString& path, long long& checksum)
{
    QElapsedTimer t;
    t.start();
    const RecordLayout& layout = layouts::mailRegister();
    ArchiveFile file;
    file.open(path, layout.recordSize());
    // The texts of the card at hand, one per field, their storage reused
    // from card to card.
    std::vector<QString> texts(static_cast<std::size_t>(layout.fieldCount()));
    // As the integrity check reads: the cards decoded on a thread of their
    // own while the next ones are read.
    scanAlongside(file, nullptr, [&](const char* record, std::int64_t) {
        for (int f = 0; f < layout.fieldCount(); ++f) {
            QString& text = texts[static_cast<std::size_t>(f)];
            field::loadInto(text, record + layout.offset(f), layout.field(f).width);
            checksum += text.size();
        }
    });
    file.close();
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    const bench::Options options = bench::parseOptions(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath("2026.prt");
    bench::writeRegisterArchive(path, options.cards);
    std::printf("cards: %lld (%.1f MB)\n", static_cast<long long>(options.cards), QFile(path).size() / 1e6);
    long long checksum = 0;
    bench::baselineRead(path, checksum); // warm the page cache for both
    double base = 1e18;
    bench::Figure scan;
    for (int round = 0; round < options.rounds; ++round) {
        base = std::min(base, bench::baselineRead(path, checksum));
        bench::runInChild("scan", scan, [&] { return decodingScan(path, checksum); });
    }
    bench::print("scan", scan, base);
    return 0;
}
