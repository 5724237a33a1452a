#pragma once

#include <QSettings>
#include <QString>

#include "testdatabase.h"

// Rows of the weather database for the tests, and how each reads as a record
// (describeRecord with the time in UTC).
namespace StationFixtures {
inline const QString utc = QStringLiteral("yyyy-MM-ddTHH:mm:ssZ");

// Station TEST1 (id 1) and OTHER (id 2), one row each.
inline const QString v2Row = QStringLiteral(
    "INSERT INTO station (code) VALUES ('TEST1'), ('OTHER');"
    "INSERT INTO live_data (station_id, download_timestamp, indoor_relative_humidity,"
    " indoor_temperature, relative_humidity, temperature, absolute_pressure,"
    " average_wind_speed, gust_wind_speed, wind_direction, dew_point, wind_chill,"
    " apparent_temperature) VALUES"
    " (1, '2026-12-15 14:05:09+00', 45, 21.5, 91, -3.25, 1013.5, 3.5, 11.25, 270, -6.5, -7.75, "
    "-8.5),"
    " (2, '2026-12-15 14:05:00+00', 50, 20, 60, 15, 1000, 1, 2, 90, 5, 6, 7);");
inline const QString v2Record
    = QStringLiteral("t=-3.25 rh=91 dp=-6.5 wc=-7.75 at=-8.5 p=1013.5 avg=3.5 gust=11.25 dir=270 "
                     "time=2026-12-15T14:05:09Z indoor=yes it=21.5 irh=45");

inline const QString v1Row = QStringLiteral(
    "INSERT INTO live_data (download_timestamp, indoor_relative_humidity, indoor_temperature,"
    " relative_humidity, temperature, absolute_pressure, average_wind_speed, gust_wind_speed,"
    " wind_direction, dew_point, wind_chill, apparent_temperature) VALUES"
    " ('2026-12-15 09:30:00+00', 40, 20.5, 80, 12.5, 1003.25, 2.5, 7.5, 'NNW', 9.25, 12, 11.5);");
inline const QString v1Record
    = QStringLiteral("t=12.5 rh=80 dp=9.25 wc=12 at=11.5 p=1003.25 avg=2.5 gust=7.5 dir=NNW "
                     "time=2026-12-15T09:30:00Z indoor=yes it=20.5 irh=40");

// The record before any row: %1 the wind direction, %2 the time.
inline const QString emptyDatabaseRecord = QStringLiteral(
    "t=0 rh=0 dp=0 wc=0 at=0 p=0 avg=0 gust=0 dir=%1 time=%2 indoor=yes it=0 irh=0");

// A database with the version-2 schema, the two rows and the NOTIFY trigger.
inline bool loadV2Station(TestDatabase &db)
{
    return db.load(QStringLiteral("schema-v2.sql")) && db.exec(v2Row)
           && db.load(QStringLiteral("notify-trigger.sql"));
}

// Settings for a window on a station (TEST1) of db, the first run done; the host
// and port may be another's (a relay in front of the server).
inline void useStationOf(QSettings &store, const TestDatabase &db, const QString &host = {},
                         int port = 0, const QString &station = QStringLiteral("TEST1"))
{
    store.setValue(QStringLiteral("SingleShot/first_run"), true);
    store.setValue(QStringLiteral("DataSource/type"), 0);
    store.setValue(QStringLiteral("DataSource/Database/name"), db.name);
    store.setValue(QStringLiteral("DataSource/Database/hostname"), host.isEmpty() ? db.host : host);
    store.setValue(QStringLiteral("DataSource/Database/port"), port ? port : db.port);
    store.setValue(QStringLiteral("DataSource/Database/username"), db.user);
    store.setValue(QStringLiteral("DataSource/Database/station"), station);
}
} // namespace StationFixtures
