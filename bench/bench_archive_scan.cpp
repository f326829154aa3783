// Writes 100,000 register cards, then times in the same run a plain
// sequential read of the file's bytes (the baseline) and a full scan that
// decodes every field of every card. Prints both and their ratio.
#include "storage/ArchiveFile.h"
#include "storage/RecordLayout.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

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
        r.setText(7, QStringLiteral("Richiesta di documentazione relativa alla pratica n. %1 del comune di Forlì").arg(i));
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
    writeArchive(path);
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
