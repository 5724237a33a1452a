/*
 * Derives from a station's settings the name to show and the text that identifies its source;
 * Station compares that text to decide whether to drop its data source, and files history under
 * it.
 */
#include "stationsettings.h"

#include <QCoreApplication>
#include <QUrl>

#include "common/webaddress.h"

QString StationSettings::name() const
{
    if (!title.trimmed().isEmpty())
        return title.trimmed();
    QString named = station;
    if (type == WebInterface) {
        const WebAddress::Entered address = WebAddress::entered(url);
        // ".../data/allotment/" names its station last.
        const QStringList parts = address.url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
        // A path of "/" leaves no parts, so the host names the station; an address with a problem
        // is named by its shown form instead.
        named = !address.problem.isEmpty() ? WebAddress::shown(url)
                : parts.isEmpty()          ? address.url.host()
                                           : parts.last();
    }
    // One written by hand without a station code or an address: named by its
    // id, so that its notices still say which station they are about.
    if (named.trimmed().isEmpty())
        return QCoreApplication::translate("StationSettings", "Station %1")
            .arg(isFirst() ? QStringLiteral("1") : id);
    return named;
}

QString StationSettings::readingsSource() const
{
    if (type == WebInterface) {
        const WebAddress::Entered address = WebAddress::entered(url);
        // User and password are left out, so changing either keeps the same history.
        return QStringLiteral("web ")
               + (address.problem.isEmpty() ? address.url.adjusted(QUrl::RemoveUserInfo).toString()
                                            : WebAddress::shown(url));
    }
    // The user name is left out here too. The last two values go in together, so a "%4" inside the
    // database name is not replaced by the station.
    return QStringLiteral("database %1:%2/%3 %4")
        .arg(hostName)
        .arg(port)
        .arg(databaseName, station);
}

bool StationSettings::operator==(const StationSettings &other) const
{
    // Compares every field; two unset altitudes count as equal.
    return type == other.type && databaseName == other.databaseName && hostName == other.hostName
           && port == other.port && username == other.username && station == other.station
           && url == other.url && title == other.title && id == other.id
           && altitude == other.altitude;
}
