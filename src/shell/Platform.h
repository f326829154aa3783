#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The edges of the platform that the core needs, as small services that tests
// replace with doubles.

// Today's date and the current time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// The folder the program keeps its files in (archives, settings, password
// file, attached files, exports), with its trailing separator, so that file
// names are simply appended to it. It is the folder of the running executable,
// or a per-user data folder where that one may not be written (see
// chooseDataFolder). installedPath() is the executable's folder, which holds
// what ships with the program (the user guide).
class ProgramFolder {
public:
    virtual ~ProgramFolder() = default;
    virtual QString path() const = 0;
    virtual QString installedPath() const { return path(); }
    QString file(const QString& name) const { return path() + name; }
    QString installedFile(const QString& name) const { return installedPath() + name; }
};

class FixedProgramFolder final : public ProgramFolder {
public:
    // An empty `installed` means the data folder is the executable's own.
    explicit FixedProgramFolder(QString path, QString installed = QString());
    QString path() const override { return m_path; }
    QString installedPath() const override { return m_installed; }

private:
    QString m_path;
    QString m_installed;
};

// Where the program keeps its files. The executable's folder `programDir`
// when a file can be created there: a portable folder, copied anywhere, keeps
// working as it is. Otherwise (an installation under a system prefix) the
// per-user folder `userDataDir`, made when missing and given a copy of each of
// `seedFiles` that the program folder holds and the user folder lacks, so that
// the password file and the shipped settings reach the user once and the
// user's own are never replaced. Falls back to `programDir` when the user
// folder cannot be made either. Both are returned with a trailing separator.
QString chooseDataFolder(const QString& programDir, const QString& userDataDir, const QStringList& seedFiles);

// The program folder of a running program: the data folder chosen for the
// executable's folder `programDir`, seeded with the password file and the
// settings file.
FixedProgramFolder runningProgramFolder(const QString& programDir, const QString& userDataDir);

// The one way of handing something to the desktop shell. False when nothing
// took it: for a local file, when no program is there to open it.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool openUrl(const class QUrl& url) = 0;
};

// The process-wide formats: dates as two-digit day, two-digit month and
// four-digit year joined by "/", and the decimal comma.
namespace formats {
inline const QString kShortDate = QStringLiteral("dd/MM/yyyy");
void apply();
QString dateText(const QDate& date);
} // namespace formats
