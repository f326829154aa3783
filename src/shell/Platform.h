#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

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

// The folder of the running executable, with its trailing separator, so that
// file names are simply appended to it.
class ProgramFolder {
public:
    virtual ~ProgramFolder() = default;
    virtual QString path() const = 0;
    QString file(const QString& name) const { return path() + name; }
};

class FixedProgramFolder final : public ProgramFolder {
public:
    explicit FixedProgramFolder(QString path);
    QString path() const override { return m_path; }

private:
    QString m_path;
};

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
