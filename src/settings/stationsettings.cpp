#include "stationsettings.h"

#include <QUrl>

#include "common/webaddress.h"

QString StationSettings::name() const
{
    if (!title.trimmed().isEmpty())
        return title.trimmed();
    if (type == Database)
        return station;
    const WebAddress::Entered address = WebAddress::entered(url);
    if (!address.problem.isEmpty())
        return WebAddress::shown(url);
    // ".../data/allotment/" names its station last.
    const QStringList parts = address.url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return parts.isEmpty() ? address.url.host() : parts.last();
}

QString StationSettings::readingsSource() const
{
    if (type == WebInterface) {
        const WebAddress::Entered address = WebAddress::entered(url);
        return QStringLiteral("web ")
               + (address.problem.isEmpty() ? address.url.adjusted(QUrl::RemoveUserInfo).toString()
                                            : WebAddress::shown(url));
    }
    return QStringLiteral("database %1:%2/%3 %4")
        .arg(hostName)
        .arg(port)
        .arg(databaseName, station);
}

bool StationSettings::operator==(const StationSettings &other) const
{
    return type == other.type && databaseName == other.databaseName && hostName == other.hostName
           && port == other.port && username == other.username && station == other.station
           && url == other.url && title == other.title && id == other.id;
}
