// Holds a program folder as a running copy of the program does, for the
// restore tests: presence_holder <folder>. Says "ready" once it holds the
// folder, and lets go when its standard input closes.
#include "tools/Presence.h"

#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2) return 2;
    if (!presence::enter(QString::fromLocal8Bit(argv[1]))) return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
