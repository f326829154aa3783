// Writes the installation's password file, holding the stored form of the
// first-access password, with the program's own scrambling code.
#include "shell/PasswordScrambler.h"
#include "storage/IniFile.h"
#include "storage/StorageError.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <password file>\n", argv[0]);
        return 2;
    }
    try {
        const QString stored = password::ScramblePassword(password::normalised(password::kFirstAccess));
        IniFile(QString::fromLocal8Bit(argv[1])).setValue(password::kSection, password::kKey, stored);
    } catch (const StorageError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
