// Writes 100,000 register cards, then times in the same run a plain
// sequential read of the file's bytes (the baseline), filling the export
// grid's model from the file, and writing the spreadsheet from that model.
// Prints each figure, their ratios to the baseline and the grid's memory.
#include "BenchArchive.h"
#include "output/SpreadsheetFormat.h"
#include "output/SpreadsheetGrid.h"
#include "storage/RecordLayout.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using bench::baselineRead;
using bench::kCards;
using bench::kRounds;

double fillGrid(const QString& path, ArchiveGridModel& grid, long long& checksum)
{
    QElapsedTimer t;
    t.start();
    grid.load(path);
    checksum += grid.rowCount();
    return t.nsecsElapsed() / 1e6;
}

double writeSheet(const QString& path, const ArchiveGridModel& grid, long long& checksum)
{
    QElapsedTimer t;
    t.start();
    QFile out(path);
    out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    writeSpreadsheet(out, grid.format(), grid.format().worksheetName, grid);
    out.close();
    const double ms = t.nsecsElapsed() / 1e6;
    checksum += QFile(path).size();
    return ms;
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const QString archive = dir.filePath("2026.prt");
    const QString sheet = dir.filePath("Protocollo.xls");
    bench::writeRegisterArchive(archive);
    long long checksum = 0;
    baselineRead(archive, checksum); // warm the page cache for all
    ArchiveGridModel grid(sheetFormat(SheetKind::Register));
    double base = 1e18, fill = 1e18, write = 1e18;
    for (int round = 0; round < kRounds; ++round) {
        base = std::min(base, baselineRead(archive, checksum));
        fill = std::min(fill, fillGrid(archive, grid, checksum));
        write = std::min(write, writeSheet(sheet, grid, checksum));
    }
    std::printf("cards: %d (%.1f MB archive, %.1f MB spreadsheet)\n", kCards, QFile(archive).size() / 1e6,
                QFile(sheet).size() / 1e6);
    std::printf("baseline sequential read: %.1f ms\n", base);
    std::printf("fill the export grid:     %.1f ms  (%.2f x baseline)\n", fill, fill / base);
    std::printf("write the spreadsheet:    %.1f ms  (%.2f x baseline)\n", write, write / base);
    std::printf("fill + write:             %.1f ms  (%.2f x baseline, goal: within 4)\n", fill + write,
                (fill + write) / base);
    std::printf("grid memory: %.1f MB for %d rows\n", grid.memoryUsed() / 1e6, grid.rowCount());
    std::printf("(checksum %lld)\n", checksum);
    return 0;
}
