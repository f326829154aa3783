// Writes 100,000 register cards, then times in the same run a plain
// sequential read of the file's bytes (the baseline), filling the export
// grid's model from the file, and writing the spreadsheet from that model.
// Prints each figure, their ratios to the baseline and the grid's memory.
#include "output/SpreadsheetFormat.h"
#include "output/SpreadsheetGrid.h"
#include "storage/RecordLayout.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kCards = 100000;
constexpr int kRounds = 5;

void writeArchive(const QString& path)
{
    const RecordLayout& layout = layouts::mailRegister();
    Record r(layout);
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    for (int i = 0; i < kCards; ++i) {
        r.setText(0, QStringLiteral("%1/2026").arg(i + 1));
        r.setText(1, i % 3 == 0 ? QStringLiteral("In entrata") : QStringLiteral("In uscita"));
        r.setText(2, QStringLiteral("12/12/2026"));
        r.setText(3, QStringLiteral("Segreteria generale"));
        r.setText(4, QStringLiteral("Maria Bianchi"));
        r.setText(5, QStringLiteral("Corrispondenza"));
        r.setText(6, QStringLiteral("Armadio 3, ripiano %1").arg(i % 9));
        r.setText(
            7, QStringLiteral("Richiesta di documentazione relativa alla pratica n. %1 del comune di Forlì")
                   .arg(i));
        r.setText(10, QStringLiteral("A4"));
        r.setText(11, QString::number(1 + i % 40));
        r.setText(12, QStringLiteral("Nostra lettera del 03/11/2026"));
        r.setText(13, QStringLiteral("Risposta entro trenta giorni; copia all'ufficio tecnico."));
        r.setText(14, QStringLiteral("Comune di Forlì - Ufficio Tributi"));
        r.setText(15, QStringLiteral("Piazza Saffi 8, 47121 Forlì"));
        r.setText(16, QStringLiteral("Studio Rossi & Associati"));
        r.setText(17, QStringLiteral("Via Roma 1, 00100 Roma"));
        r.setText(18, QStringLiteral("scansione_%1.pdf").arg(i));
        out.write(r.bytes());
    }
}

double baselineRead(const QString& path, long long& checksum)
{
    QElapsedTimer t;
    t.start();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    std::vector<char> buffer(1 << 20);
    ssize_t n;
    while ((n = ::read(fd, buffer.data(), buffer.size())) > 0) {
        for (ssize_t i = 0; i < n; i += 4096)
            checksum += buffer[i];
    }
    ::close(fd);
    return t.nsecsElapsed() / 1e6;
}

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
    writeArchive(archive);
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
