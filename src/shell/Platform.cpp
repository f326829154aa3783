#include "Platform.h"

#include <QDir>
#include <QLocale>

FixedProgramFolder::FixedProgramFolder(QString path) : m_path(std::move(path))
{
    if (!m_path.endsWith(QLatin1Char('/'))) m_path.append(QLatin1Char('/'));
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
