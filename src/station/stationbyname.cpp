/*
 * Looks a station up by name in the settings, and words the message that lists the known names
 * when the lookup fails.
 */
#include "stationbyname.h"

#include <QStringList>

#include <algorithm>

#include "settings/settings.h"

std::optional<StationSettings> StationByName::find(const QString &name, QString *problem)
{
    const QList<StationSettings> stations = Settings::getInstance().everyStation();
    const auto station = std::find_if(stations.begin(), stations.end(), [&](const auto &each) {
        // An empty name matches the first station; where two share a name, the one listed first is
        // found.
        return name.isEmpty() || each.name() == name;
    });
    if (station != stations.end())
        return *station;
    QStringList names;
    for (const StationSettings &each : stations)
        names << each.name();
    *problem = unknown(name, names);
    return std::nullopt;
}

QString StationByName::unknown(const QString &name, const QStringList &names)
{
    return tr("No station is named \"%1\"; the stations are: %2.")
        .arg(name, names.join(QStringLiteral(", ")));
}
