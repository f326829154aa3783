// One copy of the program saving register cards through the same core calls
// as the register screen, without widgets, for the tests of shared folders.
//
//   card_saver new-save <file> <writer> <saves> <first> <year|-> <pause µs> [typed]
//       Each save: New counts the cards and proposes a number, a pause stands
//       for the user filling the card, then Save. Prints each number stored.
//       "typed" stores the proposed number as if the user had typed it, the
//       way every copy saved before numbers were given at Save.
//   card_saver correct <file> <position> <field control> <text>
//       Loads the card at <position>, changes one field and saves it over
//       itself, as a second copy correcting the card.
#include "archives/ArchiveDefinition.h"
#include "screens/CardSave.h"
#include "screens/Numbering.h"
#include "storage/ArchiveFile.h"
#include "storage/RecordLayout.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

const RecordLayout& kLayout = layouts::mailRegister();

qint64 countCards(const QString& path)
{
    ArchiveFile file;
    file.open(path, kLayout.recordSize());
    const qint64 n = file.count();
    file.close();
    return n;
}

int newAndSave(const QString& path, char** argv, int argc)
{
    const int writer = std::atoi(argv[3]);
    const int saves = std::atoi(argv[4]);
    const qint64 first = std::atoll(argv[5]);
    const QString yearArg = QString::fromLocal8Bit(argv[6]);
    const int pause = std::atoi(argv[7]);
    const bool typed = argc > 8 && QString::fromLatin1(argv[8]) == QLatin1String("typed");

    cardsave::Numbering numbering;
    numbering.field = kLayout.indexOf(QStringLiteral("txtNumero"));
    numbering.first = first;
    numbering.withYear = yearArg != QLatin1String("-");
    numbering.year = numbering.withYear ? yearArg.toInt() : 0;
    numbering.acceptTaken = typed;

    for (int i = 0; i < saves; ++i) {
        const QString proposed =
            numbering::protocolNumber(first, countCards(path), numbering.withYear, numbering.year);
        if (pause > 0) ::usleep(static_cast<useconds_t>(pause));
        Record record(kLayout);
        record.setText(QStringLiteral("txtNumero"), proposed);
        record.setText(QStringLiteral("txtOggetto"), QStringLiteral("%1-%2").arg(writer).arg(i));
        record.setText(QStringLiteral("txtCategoria"), QStringLiteral("Corrispondenza"));
        numbering.proposed = typed ? QString() : proposed;
        ArchiveFile file;
        file.open(path, kLayout.recordSize());
        const cardsave::Result result = cardsave::insert(file, record, numbering);
        file.close();
        if (result.outcome != cardsave::Outcome::Written) return 3;
        std::printf("%s\n", qPrintable(result.number));
    }
    return 0;
}

int correct(const QString& path, char** argv)
{
    const qint64 position = std::atoll(argv[3]);
    ArchiveFile file;
    file.open(path, kLayout.recordSize());
    Record record(kLayout);
    file.readAt(position - 1, record.bytes());
    const QByteArray loaded = record.bytes();
    record.setText(QString::fromLocal8Bit(argv[4]), QString::fromLocal8Bit(argv[5]));
    const cardsave::Result result = cardsave::update(file, position - 1, record, loaded);
    file.close();
    return result.outcome == cardsave::Outcome::Written ? 0 : 3;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 6) return 2;
    const QString mode = QString::fromLatin1(argv[1]);
    const QString path = QString::fromLocal8Bit(argv[2]);
    try {
        if (mode == QLatin1String("new-save") && argc >= 8) return newAndSave(path, argv, argc);
        if (mode == QLatin1String("correct")) return correct(path, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 2;
}
