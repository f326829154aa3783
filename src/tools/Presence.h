#pragma once

#include <QString>

// Which copies of the program are working in a program folder. Every running
// copy holds a shared lock on the file kLockFileName in its folder for as long
// as it runs (enter()); the system drops the lock when the process ends, in
// whatever way it ends, so no lock is ever left behind. A restore, which
// replaces every file of the folder, needs the lock exclusive: it cannot have
// it while any other copy holds its shared one, and a copy that starts while
// the restore runs waits in enter() until the restore is over. The locks are
// open-file-description locks, which a network file system passes on to the
// other machines as it does the archives' own locks.
namespace presence {

inline const QString kLockFileName = QStringLiteral("Fascivo.lck");

// Takes this process's shared lock on the folder `programFolder`, waiting
// while a restore holds it exclusive. Held until the process ends; a second
// call for the same folder does nothing. False when the lock file can be
// neither created nor opened (a read-only folder without one): the program
// then runs unseen, and no restore can run there either.
bool enter(const QString& programFolder);

// Holds the folder exclusively for its lifetime, when no other copy of the
// program holds it: this process's own shared lock, if it has one, is turned
// exclusive and back to shared at the end, so that the process never stands
// in its own way.
class Exclusive final {
public:
    explicit Exclusive(const QString& programFolder);
    ~Exclusive();
    Exclusive(const Exclusive&) = delete;
    Exclusive& operator=(const Exclusive&) = delete;

    // False when another copy of the program works in the folder, or the lock
    // file cannot be opened.
    bool held() const { return m_held; }

private:
    int m_fd = -1;
    bool m_own = false; // m_fd is the process's shared lock, kept open after
    bool m_held = false;
};

// True when another copy of the program works in the folder now: the
// exclusive lock is tried and let go at once.
bool othersPresent(const QString& programFolder);

} // namespace presence
