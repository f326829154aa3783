#pragma once

// What every benchmark starts from: an archive of register cards written
// once, and the baseline every figure is set against, a plain sequential
// read of the file's bytes.
#include "archives/ArchiveDefinition.h"

#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace bench {

constexpr int kCards = 100000;
constexpr int kRounds = 5;

// Register cards with realistic text, accented letters among it, numbers out
// of file order (so that sorting has work to do) and dates over a whole year.
inline void writeRegisterArchive(const QString& path, int cards = kCards)
{
    const RecordLayout& layout = layouts::mailRegister();
    Record r(layout);
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    const QString senders[] = {
        QStringLiteral("Comune di Forlì - Ufficio Tributi"), QStringLiteral("Agenzia delle Entrate"),
        QStringLiteral("Studio Rossi & Associati"), QStringLiteral("INPS sede di Cesena")};
    for (int i = 0; i < cards; ++i) {
        const int number = static_cast<int>((static_cast<long long>(i) * 7919) % cards) + 1;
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
            7, QStringLiteral("Richiesta di documentazione relativa alla pratica n. %1 del comune di Forlì")
                   .arg(i));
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

// Milliseconds to read the whole file in 1 MiB blocks, touching every page.
inline double baselineRead(const QString& path, long long& checksum)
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

} // namespace bench
