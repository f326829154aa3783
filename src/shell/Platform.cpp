#include "Platform.h"

#include "PasswordScrambler.h"
#include "storage/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryFile>

namespace {

QString withSeparator(QString path)
{
    if (!path.endsWith(QLatin1Char('/'))) path.append(QLatin1Char('/'));
    return path;
}

// Whether a file can really be created in `folder`: permissions alone say
// nothing of an immutable folder, a read-only mount or the superuser.
bool canCreateFiles(const QString& folder)
{
    QTemporaryFile probe(folder + QStringLiteral(".scrittura-XXXXXX"));
    return probe.open();
}

} // namespace

FixedProgramFolder::FixedProgramFolder(QString path, QString installed)
    : m_path(withSeparator(std::move(path)))
{
    m_installed = installed.isEmpty() ? m_path : withSeparator(std::move(installed));
}

QString chooseDataFolder(const QString& programDir, const QString& userDataDir, const QStringList& seedFiles)
{
    const QString program = withSeparator(programDir);
    if (canCreateFiles(program) || userDataDir.isEmpty()) return program;
    const QString user = withSeparator(userDataDir);
    if (!QDir().mkpath(user) || !canCreateFiles(user)) return program;
    for (const QString& name : seedFiles) {
        if (QFileInfo::exists(user + name) || !QFileInfo::exists(program + name)) continue;
        // A copy keeps the installed file's read-only permissions: the user's
        // own copy must be writable (the password can be changed).
        if (QFile::copy(program + name, user + name))
            QFile::setPermissions(user + name, QFile::permissions(user + name) | QFile::WriteOwner);
    }
    return user;
}

FixedProgramFolder runningProgramFolder(const QString& programDir, const QString& userDataDir)
{
    const QString data =
        chooseDataFolder(programDir, userDataDir, {password::kFileName, Settings::kFileName});
    return FixedProgramFolder(data, programDir);
}

namespace formats {

void apply()
{
    // Italian conventions give the decimal comma; dates are always written
    // with the explicit short format below, never with the locale's own.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
}

QString dateText(const QDate& date)
{
    return date.toString(kShortDate);
}

} // namespace formats
