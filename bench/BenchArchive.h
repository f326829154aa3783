#pragma once

// What every benchmark starts from: an archive of register cards written
// once, the baseline every figure is set against (a plain sequential read of
// the file's bytes), and the running of each timed step in a child process
// of its own, so that the peak resident memory it reports is that step's.
#include "archives/ArchiveDefinition.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Options {
    qint64 cards = 100000;
    int rounds = 5;
};

// The one figure asked for with `--only NAME` (for profiling it alone), or
// empty for all.
inline std::string only;
inline bool wanted(const char* name)
{
    return only.empty() || only == name;
}

// `--cards N`, `--rounds N` and `--only NAME`; anything else stops the
// program with its usage.
inline Options parseOptions(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        char* end = nullptr;
        if (hasValue && std::strcmp(argv[i], "--cards") == 0) {
            o.cards = std::strtoll(argv[++i], &end, 10);
        } else if (hasValue && std::strcmp(argv[i], "--rounds") == 0) {
            o.rounds = static_cast<int>(std::strtol(argv[++i], &end, 10));
        } else if (hasValue && std::strcmp(argv[i], "--only") == 0) {
            only = argv[++i];
            end = argv[i] + only.size();
        }
        if (!end || *end || o.cards < 1 || o.rounds < 1) {
            std::fprintf(stderr, "usage: %s [--cards N] [--rounds N] [--only FIGURE]  (defaults: 100000 cards, 5 rounds)\n",
                         argv[0]);
            std::exit(2);
        }
    }
    return o;
}

// Register cards with realistic text, accented letters among it, numbers out
// of file order (so that sorting has work to do) and dates over a whole year.
// Only the fields that vary are set per card, and cards leave in blocks, so
// that a million of them (3.4 GB) are written at about the disk's speed.
inline void writeRegisterArchive(const QString& path, qint64 cards)
{
    const RecordLayout& layout = layouts::mailRegister();
    Record r(layout);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    const QString senders[] = {
        QStringLiteral("Comune di Forlì - Ufficio Tributi"), QStringLiteral("Agenzia delle Entrate"),
        QStringLiteral("Studio Rossi & Associati"), QStringLiteral("INPS sede di Cesena")};
    r.setText(3, QStringLiteral("Segreteria generale"));
    r.setText(4, QStringLiteral("Maria Bianchi"));
    r.setText(5, QStringLiteral("Corrispondenza"));
    r.setText(10, QStringLiteral("A4"));
    r.setText(12, QStringLiteral("Nostra lettera del 03/11/2026"));
    r.setText(13, QStringLiteral("Risposta entro trenta giorni; copia all'ufficio tecnico."));
    r.setText(15, QStringLiteral("Piazza Saffi 8, 47121 Forlì"));
    r.setText(16, QStringLiteral("Studio Rossi & Associati"));
    r.setText(17, QStringLiteral("Via Roma 1, 00100 Roma"));
    QByteArray block;
    block.reserve(256 * layout.recordSize());
    for (qint64 i = 0; i < cards; ++i) {
        const qint64 number = (i * 7919) % cards + 1;
        r.setText(0, QStringLiteral("%1/2026").arg(number));
        r.setText(1, i % 3 == 0 ? QStringLiteral("In entrata") : QStringLiteral("In uscita"));
        r.setText(2, QStringLiteral("%1/%2/2026")
                         .arg(1 + i % 28, 2, 10, QChar(u'0'))
                         .arg(1 + i % 12, 2, 10, QChar(u'0')));
        r.setText(6, QStringLiteral("Armadio 3, ripiano %1").arg(i % 9));
        r.setText(
            7, QStringLiteral("Richiesta di documentazione relativa alla pratica n. %1 del comune di Forlì")
                   .arg(i));
        r.setText(11, QString::number(1 + i % 40));
        r.setText(14, senders[i % 4]);
        r.setText(18, QStringLiteral("scansione_%1.pdf").arg(i));
        block.append(r.bytes());
        if (block.size() + layout.recordSize() > block.capacity() || i + 1 == cards) {
            if (out.write(block) != block.size()) {
                std::fprintf(stderr, "cannot write %s (is the disk full?)\n", qPrintable(path));
                std::exit(1);
            }
            block.clear();
        }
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

// Forgets the process's peak resident memory so far (Linux keeps it until
// told), so that the peak read afterwards is that of what follows.
inline void resetPeakMemory()
{
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

// Peak resident memory of this process in MB (VmHWM), or -1 when unknown.
inline double peakMemoryMb()
{
    double mb = -1;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        long kb = 0;
        while (std::fgets(line, sizeof line, f)) {
            if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) mb = kb / 1024.0;
        }
        std::fclose(f);
    }
    return mb;
}

struct Figure {
    double ms = 1e18;  // best time over the rounds
    double peakMb = 0; // highest peak over the rounds
};

// Runs `step` in a forked child and folds its time and peak memory into
// `figure`, unless another figure alone was asked for. The step returns the milliseconds of its timed part; it may call
// resetPeakMemory() after any preparation that is not part of the figure.
inline void runInChild(const char* name, Figure& figure, const std::function<double()>& step)
{
    if (!wanted(name)) return;
    std::fflush(nullptr);
    int fds[2];
    if (::pipe(fds) != 0) std::exit(1);
    const pid_t pid = ::fork();
    if (pid < 0) std::exit(1);
    if (pid == 0) {
        ::close(fds[0]);
        resetPeakMemory();
        double result[2];
        result[0] = step();
        result[1] = peakMemoryMb();
        const bool written = ::write(fds[1], result, sizeof result) == sizeof result;
        ::_exit(written ? 0 : 1);
    }
    ::close(fds[1]);
    double result[2] = {-1, -1};
    const bool read = ::read(fds[0], result, sizeof result) == sizeof result;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!read || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "a timed step failed\n");
        std::exit(1);
    }
    figure.ms = std::min(figure.ms, result[0]);
    figure.peakMb = std::max(figure.peakMb, result[1]);
}

// The figure's one line: name, ratio to the baseline, time, baseline, peak.
inline void print(const char* name, const Figure& f, double baselineMs)
{
    if (!wanted(name)) return;
    std::printf("%s: ratio %.2f (%.1f ms, baseline %.1f ms, peak RSS %.1f MB)\n", name, f.ms / baselineMs,
                f.ms, baselineMs, f.peakMb);
    std::fflush(stdout);
}

} // namespace bench
