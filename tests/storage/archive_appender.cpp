// Appends cards to an archive as one copy of the program would, for the
// concurrency test: archive_appender <file> <writer id> <cards> [unlocked <race µs>]
// or [halves <pause µs>]: each card written in two halves with a pause between,
// under the write lock, as a slow network write would land.
#include "archives/ArchiveDefinition.h"
#include "storage/ArchiveFile.h"

#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 4) return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int writer = std::atoi(argv[2]);
    const int cards = std::atoi(argv[3]);
    const bool unlocked = argc >= 5 && QString::fromLatin1(argv[4]) == QLatin1String("unlocked");
    const bool halves = argc >= 5 && QString::fromLatin1(argv[4]) == QLatin1String("halves");
    const int raceMicros = argc >= 6 ? std::atoi(argv[5]) : 0;

    Record record(layouts::mailRegister());
    try {
        for (int i = 0; i < cards; ++i) {
            record.setText(0, QStringLiteral("%1-%2").arg(writer).arg(i));
            ArchiveFile file; // one opening per card, as each Save does
            file.open(path, record.layout().recordSize());
            if (halves) {
                const ArchiveFile::WriteLock lock(file);
                const int size = record.layout().recordSize();
                QFile raw(path);
                if (!raw.open(QIODevice::ReadWrite) || !raw.seek(file.count() * size)) return 1;
                const QByteArray& bytes = record.bytes();
                raw.write(bytes.constData(), size / 2);
                raw.flush();
                if (raceMicros > 0) ::usleep(static_cast<useconds_t>(raceMicros));
                raw.write(bytes.constData() + size / 2, size - size / 2);
                raw.close();
            } else if (unlocked) {
                // The unguarded way: count, then write at that index.
                file.setLocking(false);
                const auto n = file.count();
                if (raceMicros > 0) ::usleep(static_cast<useconds_t>(raceMicros));
                file.writeAt(n, record.bytes());
            } else {
                file.append(record.bytes());
            }
            file.close();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
