#include "TMisc.h"

#include "storage/FieldCodec.h"

QUrl TMisc::toUrl(const QString& text)
{
    QString target = field::trimmed(text);
    if (target.size() >= 2 && target.startsWith(QLatin1Char('"')) && target.endsWith(QLatin1Char('"')))
        target = target.mid(1, target.size() - 2);
    if (target.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive) ||
        target.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
        target.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return QUrl(target, QUrl::TolerantMode);
    if (target.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QUrl(QStringLiteral("https://") + target, QUrl::TolerantMode);
    return QUrl::fromLocalFile(target);
}

bool TMisc::Open(const QString& text)
{
    const QUrl url = toUrl(text);
    // An invalid address never reaches the opener and counts as failure.
    return url.isValid() && m_opener.openUrl(url);
}
