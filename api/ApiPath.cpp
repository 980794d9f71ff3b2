/*
 * Builds request paths around a record id, with an empty path as the signal that the id cannot be
 * used.
 */
#include "api/ApiPath.h"

#include <QUrl>

namespace brivel::api_path {

bool isUsableId(const QString &id)
{
    return !id.isEmpty() && id != QLatin1String(".") && id != QLatin1String("..");
}

QString withId(const QString &pattern, const QString &id)
{
    if (!isUsableId(id))
        return QString();
    // Percent-encoding leaves dots alone, which is why dot ids are refused first.
    return pattern.arg(QString::fromLatin1(QUrl::toPercentEncoding(id)));
}

QString unusableIdText()
{
    return QStringLiteral("This record came from Velm without a usable id, so nothing was sent. "
                          "Refresh the list and try again.");
}

} // namespace brivel::api_path
