// Writes register cards (--cards N, 100,000 unless told), then times in the
// same run a plain sequential read of the file's bytes (the baseline),
// filling the export grid's model from the file, and writing the spreadsheet
// from that model:
//   export_fill: ratio R (T ms, baseline B ms, peak RSS M MB)
//   export_write: ...
// The write's peak memory counts the filled grid it writes from, not the
// filling's own peak.
#include "BenchArchive.h"
#include "output/SpreadsheetFormat.h"
#include "output/SpreadsheetGrid.h"
#include "storage/RecordLayout.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

double fillGrid(const QString& path, ArchiveGridModel& grid)
{
    QElapsedTimer t;
    t.start();
    grid.load(path);
    return t.nsecsElapsed() / 1e6;
}

double writeSheet(const QString& path, const ArchiveGridModel& grid)
{
    QElapsedTimer t;
    t.start();
    QFile out(path);
    out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    writeSpreadsheet(out, grid.format(), grid.format().worksheetName, grid);
    out.close();
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    const bench::Options options = bench::parseOptions(argc, argv);
    QTemporaryDir dir;
    const QString archive = dir.filePath("2026.prt");
    const QString sheet = dir.filePath("Protocollo.xls");
    bench::writeRegisterArchive(archive, options.cards);
    std::printf("cards: %lld (%.1f MB)\n", static_cast<long long>(options.cards),
                QFile(archive).size() / 1e6);
    long long checksum = 0;
    bench::baselineRead(archive, checksum); // warm the page cache for all
    double base = 1e18;
    bench::Figure fill, write;
    for (int round = 0; round < options.rounds; ++round) {
        base = std::min(base, bench::baselineRead(archive, checksum));
        bench::runInChild("export_fill", fill, [&] {
            ArchiveGridModel grid(sheetFormat(SheetKind::Register));
            return fillGrid(archive, grid);
        });
        bench::runInChild("export_write", write, [&] {
            ArchiveGridModel grid(sheetFormat(SheetKind::Register));
            fillGrid(archive, grid);
            // The program writes a new file (and then renames it over the
            // old one): the old sheet's removal is not part of the writing.
            QFile::remove(sheet);
            bench::resetPeakMemory();
            return writeSheet(sheet, grid);
        });
    }
    bench::print("export_fill", fill, base);
    bench::print("export_write", write, base);
    std::printf("spreadsheet: %.1f MB\n", QFile(sheet).size() / 1e6);
    return 0;
}
