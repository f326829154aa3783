// Writes 100,000 register cards, then times in the same run a plain
// sequential read of the file's bytes (the baseline), a search with three
// filled filters that lists and sorts the matching cards, listing and
// sorting every card (a search with no filter), and the summary's listing of
// a whole year. Prints each time and its ratio to the baseline.
#include "retrieval/CardListModel.h"
#include "retrieval/CardSearch.h"
#include "retrieval/SummaryGrid.h"
#include "storage/ArchiveFile.h"
#include "storage/RecordLayout.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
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
    const QString senders[] = {
        QStringLiteral("Comune di Forlì - Ufficio Tributi"), QStringLiteral("Agenzia delle Entrate"),
        QStringLiteral("Studio Rossi & Associati"), QStringLiteral("INPS sede di Cesena")};
    for (int i = 0; i < kCards; ++i) {
        // Numbers out of file order, so that sorting has work to do.
        const int number = (i * 7919) % kCards + 1;
        r.setText(0, QStringLiteral("%1/2026").arg(number));
        r.setText(1, i % 3 == 0 ? QStringLiteral("In entrata") : QStringLiteral("In uscita"));
        r.setText(2, QStringLiteral("%1/%2/2026")
                         .arg(1 + i % 28, 2, 10, QChar(u'0'))
                         .arg(1 + i % 12, 2, 10, QChar(u'0')));
        r.setText(3, QStringLiteral("Segreteria generale"));
        r.setText(4, QStringLiteral("Maria Bianchi"));
        r.setText(5, QStringLiteral("Corrispondenza"));
        r.setText(6, QStringLiteral("Armadio 3, ripiano %1").arg(i % 9));
        r.setText(
            7, QStringLiteral("Richiesta di documentazione relativa alla pratica n. %1 del comune").arg(i));
        r.setText(10, QStringLiteral("A4"));
        r.setText(11, QString::number(1 + i % 40));
        r.setText(12, QStringLiteral("Nostra lettera del 03/11/2026"));
        r.setText(13, QStringLiteral("Risposta entro trenta giorni; copia all'ufficio tecnico."));
        r.setText(14, senders[i % 4]);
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
    writeArchive(path);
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
