#include "historysql.h"

#include "history/historyrecords.h"

#include <cmath>

namespace {
// SQLite's primary result codes (the low byte of an extended one).
enum SqliteCode {
    sqliteBusy = 5,
    sqliteLocked = 6,
    sqliteIoError = 10,
    sqliteCorrupt = 11,
    sqliteFull = 13,
    sqliteProtocol = 15,
    sqliteNotADatabase = 26,
};
} // namespace

namespace HistorySql {

HistoryDatabase::Fault faultOf(const QSqlError &error)
{
    switch (error.nativeErrorCode().toInt() & 0xff) {
    case sqliteCorrupt:
    case sqliteNotADatabase:
        return HistoryDatabase::Fault::Damaged;
    case sqliteBusy:
    case sqliteLocked:
        return HistoryDatabase::Fault::Busy;
    case sqliteIoError:
    case sqliteFull:
    case sqliteProtocol:
        return HistoryDatabase::Fault::Passing;
    default:
        return HistoryDatabase::Fault::Lasting;
    }
}

double *field(HistoryReading &reading, int index)
{
    double *fields[]
        = {&reading.temperature,         &reading.humidity,  &reading.dewPoint,
           &reading.apparentTemperature, &reading.windChill, &reading.pressure,
           &reading.windSpeed,           &reading.gust,      &reading.indoorTemperature,
           &reading.indoorHumidity};
    return fields[index];
}

// A missing value is stored as NULL, never as a number.
QVariant bound(double value)
{
    return std::isnan(value) ? QVariant(QMetaType::fromType<double>()) : QVariant(value);
}

double read(const QVariant &value)
{
    return value.isNull() ? qQNaN() : value.toDouble();
}

QString columnList(const QString &pattern)
{
    QStringList columns;
    for (const char *column : valueColumns)
        columns << pattern.arg(QLatin1String(column));
    return columns.join(QStringLiteral(", "));
}

bool known(const char *column)
{
    for (const char *each : valueColumns)
        if (qstrcmp(each, column) == 0)
            return true;
    return false;
}

void setOk(bool *ok, bool value)
{
    if (ok)
        *ok = value;
}

// An hour's summary, merged with one more made of late readings: the lower
// low, the higher high, the mean weighted by the readings in each. (A
// summary of an older client counts as one reading; its count stays unknown.)
QString mergedSummaryColumns()
{
    QStringList set;
    for (const char *each : valueColumns) {
        const QString column = QLatin1String(each);
        set << QStringLiteral("%1_min = min(coalesce(%1_min, excluded.%1_min), "
                              "coalesce(excluded.%1_min, %1_min))")
                   .arg(column)
            << QStringLiteral("%1_max = max(coalesce(%1_max, excluded.%1_max), "
                              "coalesce(excluded.%1_max, %1_max))")
                   .arg(column)
            << QStringLiteral("%1_mean = CASE WHEN excluded.%1_mean IS NULL THEN %1_mean "
                              "WHEN %1_mean IS NULL THEN excluded.%1_mean "
                              "ELSE (%1_mean * coalesce(reading_count, 1) "
                              "+ excluded.%1_mean * excluded.reading_count) "
                              "/ (coalesce(reading_count, 1) + excluded.reading_count) END")
                   .arg(column);
    }
    set << QStringLiteral("reading_count = reading_count + excluded.reading_count")
        << QStringLiteral("wind_direction_mean = coalesce(wind_direction_mean, "
                          "excluded.wind_direction_mean)");
    return set.join(QStringLiteral(", "));
}

// A table of hours' summaries: the lowest, mean and highest of each value,
// the readings summed up and the mean wind direction.
QString hoursTable(const QString &name, const QString &extra)
{
    return QStringLiteral("CREATE TABLE %1 (source INTEGER NOT NULL, "
                          "hour INTEGER NOT NULL, reading_count INTEGER, %2, %3, %4, "
                          "wind_direction_mean REAL%5, PRIMARY KEY (source, hour)) "
                          "WITHOUT ROWID")
        .arg(name, columnList(QStringLiteral("%1_min REAL")),
             columnList(QStringLiteral("%1_mean REAL")), columnList(QStringLiteral("%1_max REAL")),
             extra);
}

// The summaries of the hours that still have their readings, with the time
// of each hour's first reading.
QString rawHoursTable()
{
    return hoursTable(QStringLiteral("raw_hours"), QStringLiteral(", first_time INTEGER"));
}

QStringList recordIndexes()
{
    QStringList statements;
    for (const HistoryRecords::Kind &kind : HistoryRecords::kinds()) {
        const QString column = QLatin1String(valueColumns[kind.value])
                               + (kind.highest ? QStringLiteral("_max") : QStringLiteral("_min"));
        // In the order the records ask for: the best first, the earliest of equals.
        statements << QStringLiteral("CREATE INDEX IF NOT EXISTS hourly_%1 ON hourly "
                                     "(source, %1 %2, hour)")
                          .arg(column, kind.highest ? QStringLiteral("DESC") : QStringLiteral("ASC"));
    }
    return statements;
}

QString summaryColumns()
{
    return columnList(QStringLiteral("%1_min")) + QStringLiteral(", ")
           + columnList(QStringLiteral("%1_mean")) + QStringLiteral(", ")
           + columnList(QStringLiteral("%1_max"));
}


QString hourStartOf(const QString &time)
{
    return QStringLiteral("(%1 - ((%1 % 3600) + 3600) % 3600)").arg(time);
}

// The readings (those that the condition picks) summed up by hour, in the
// columns of summaryColumns(); to be grouped by source and hour.
QString summarised(const QString &condition, bool withFirst, const QString &table)
{
    return QStringLiteral("SELECT source, %7, count(*), %1, %2, %3, %4%5 FROM %8 %6")
        .arg(columnList(QStringLiteral("min(%1)")), columnList(QStringLiteral("avg(%1)")),
             columnList(QStringLiteral("max(%1)")), meanDirection(),
             withFirst ? QStringLiteral(", min(time)") : QString(), condition,
             hourStartOf(QStringLiteral("time")), table);
}

// Sums up again, in raw_hours, the hours of the readings the condition picks.
QString summariseRawHours(const QString &condition)
{
    return QStringLiteral("INSERT OR REPLACE INTO raw_hours (source, hour, reading_count, %1, "
                          "wind_direction_mean, first_time) %2 GROUP BY source, %3")
        .arg(summaryColumns(), summarised(condition, true), hourStartOf(QStringLiteral("time")));
}

// The mean direction of an hour's winds, in degrees from 0 to 360: the
// direction of the mean of their unit vectors (so that 350° and 10° make 0°,
// not 180°). NULL without directions.
QString meanDirection()
{
    return QStringLiteral("(degrees(atan2(avg(sin(radians(wind_direction))), "
                          "avg(cos(radians(wind_direction))))) + 360.0) - 360.0 * "
                          "((degrees(atan2(avg(sin(radians(wind_direction))), "
                          "avg(cos(radians(wind_direction))))) + 360.0) >= 360.0)");
}
} // namespace HistorySql
