#include "historydatabase.h"

#include <QDateTime>
#include <QMap>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSet>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {
// The readings' values, as columns, in the order of HistoryReading's fields.
const char *const valueColumns[]
    = {"temperature", "humidity",   "dew_point", "apparent_temperature", "wind_chill",
       "pressure",    "wind_speed", "gust",      "indoor_temperature",   "indoor_humidity"};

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
QString hoursTable(const QString &name, const QString &extra = QString())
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

QString summaryColumns()
{
    return columnList(QStringLiteral("%1_min")) + QStringLiteral(", ")
           + columnList(QStringLiteral("%1_mean")) + QStringLiteral(", ")
           + columnList(QStringLiteral("%1_max"));
}

QString meanDirection();

// The readings (those that the condition picks) summed up by hour, in the
// columns of summaryColumns(); to be grouped by source and hour.
QString summarised(const QString &condition, bool withFirst = false)
{
    return QStringLiteral("SELECT source, time - time % 3600, count(*), %1, %2, %3, %4%5 "
                          "FROM readings %6")
        .arg(columnList(QStringLiteral("min(%1)")), columnList(QStringLiteral("avg(%1)")),
             columnList(QStringLiteral("max(%1)")), meanDirection(),
             withFirst ? QStringLiteral(", min(time)") : QString(), condition);
}

// Sums up again, in raw_hours, the hours of the readings the condition picks.
QString summariseRawHours(const QString &condition)
{
    return QStringLiteral("INSERT OR REPLACE INTO raw_hours (source, hour, reading_count, %1, "
                          "wind_direction_mean, first_time) %2 GROUP BY source, time - time % 3600")
        .arg(summaryColumns(), summarised(condition, true));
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
} // namespace

const char *HistoryDatabase::columnName(Value value)
{
    return valueColumns[value];
}

HistoryDatabase::HistoryDatabase(const QString &connection)
    : name(connection)
{
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
}

HistoryDatabase::~HistoryDatabase()
{
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

bool HistoryDatabase::failed(const QSqlError &error, QString *problem)
{
    lastFault = faultOf(error);
    // SQLite's own words ("database or disk is full"), without Qt's about the call.
    if (problem)
        *problem = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return false;
}

HistoryDatabase::Opened HistoryDatabase::open(const QString &path, bool writable, QString *problem)
{
    lastFault = Fault::None;
    const auto opened = [this] {
        return lastFault == Fault::Damaged ? Opened::Damaged : Opened::Failed;
    };
    // The client writes a file's first page as it makes it: an empty one
    // was cut short in the making.
    const QFileInfo file(path);
    if (writable && file.exists() && file.size() == 0) {
        lastFault = Fault::Damaged;
        *problem = QStringLiteral("the file is empty");
        return Opened::Damaged;
    }
    QSqlDatabase db = QSqlDatabase::database(name, false);
    db.setDatabaseName(path);
    // Questions come from the window: another program's lock makes them go
    // unanswered after a moment rather than hold it up. A write, too, waits
    // only a moment: the writer waits out a longer lock between its tries,
    // where the end of the client can stop it in time.
    db.setConnectOptions(writable
                             ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=250")
                             : QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=250"));
    if (!db.open()) {
        failed(db.lastError(), problem);
        return opened();
    }
    QSqlQuery query(db);
    if (writable) {
        // A file that is damaged or no database at all shows here.
        if (!query.exec(QStringLiteral("PRAGMA quick_check"))) {
            failed(query.lastError(), problem);
            return opened();
        }
        if (!query.next() || query.value(0).toString() != QLatin1String("ok")) {
            lastFault = Fault::Damaged;
            *problem = query.value(0).toString();
            return Opened::Damaged;
        }
    }
    // A file of a later version of the client is left to it, untouched.
    int version = 0;
    if (!query.exec(QStringLiteral(
            "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'meta'"))
        || !query.next()) {
        failed(query.lastError(), problem);
        return opened();
    }
    if (query.value(0).toInt() > 0) {
        if (!query.exec(QStringLiteral("SELECT value FROM meta WHERE key = 'schema_version'"))) {
            failed(query.lastError(), problem);
            return opened();
        }
        version = query.next() ? query.value(0).toInt() : 1;
    }
    // No statement may hold the file open for reading while it is set up.
    query.finish();
    if (version > schemaVersion) {
        lastFault = Fault::Lasting;
        *problem = QStringLiteral("written by a later version (%1)").arg(version);
        return Opened::LaterVersion;
    }
    // Read-only, an older file cannot be brought up to date: the client does
    // that as it starts.
    if (!writable && version < schemaVersion) {
        lastFault = Fault::Lasting;
        *problem = version == 0 ? QStringLiteral("no history has been written yet")
                                : QStringLiteral("written by an older version (%1); starting the "
                                                 "client brings it up to date")
                                      .arg(version);
        return Opened::Failed;
    }
    if (writable && !setUp(db, version, problem))
        return opened();
    return Opened::Ok;
}

bool HistoryDatabase::setUp(QSqlDatabase &db, int version, QString *problem)
{
    QSqlQuery query(db);
    for (const char *pragma : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL"})
        if (!query.exec(QLatin1String(pragma)))
            return failed(query.lastError(), problem);
    if (version == schemaVersion)
        return true;
    QStringList statements;
    if (version == 0) {
        statements
            << QStringLiteral("CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT)")
            << QStringLiteral("INSERT INTO meta VALUES ('schema_version', '%1')").arg(schemaVersion)
            << QStringLiteral(
                   "CREATE TABLE sources (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE)")
            << QStringLiteral("CREATE TABLE readings (source INTEGER NOT NULL, "
                              "time INTEGER NOT NULL, %1, wind_direction REAL, "
                              "PRIMARY KEY (source, time)) WITHOUT ROWID")
                   .arg(columnList(QStringLiteral("%1 REAL")))
            << hoursTable(QStringLiteral("hourly")) << rawHoursTable();
    } else {
        // Brought up to date in place, in one transaction: until it commits,
        // the file stays as it was. Hours summed up before kept no count.
        if (version < 2)
            statements << QStringLiteral("ALTER TABLE hourly ADD COLUMN reading_count INTEGER");
        // Readings kept before without their wind's direction keep none.
        if (version < 3)
            statements << QStringLiteral("ALTER TABLE readings ADD COLUMN wind_direction REAL")
                       << QStringLiteral("ALTER TABLE hourly ADD COLUMN wind_direction_mean REAL");
        // The hours still with their readings are summed up as they are kept.
        if (version < 4)
            statements << rawHoursTable() << summariseRawHours(QString());
        statements << QStringLiteral("UPDATE meta SET value = '%1' WHERE key = 'schema_version'")
                          .arg(schemaVersion);
    }
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return failed(query.lastError(), problem);
    for (const QString &statement : std::as_const(statements)) {
        if (!query.exec(statement)) {
            failed(query.lastError(), problem);
            query.exec(QStringLiteral("ROLLBACK"));
            return false;
        }
    }
    if (!query.exec(QStringLiteral("COMMIT"))) {
        failed(query.lastError(), problem);
        query.exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    return true;
}

qint64 HistoryDatabase::sourceId(const QString &source, bool create, QString *problem) const
{
    if (const auto known = sources.constFind(source); known != sources.constEnd())
        return *known;
    QSqlQuery query(QSqlDatabase::database(name, false));
    if (create) {
        query.prepare(QStringLiteral("INSERT OR IGNORE INTO sources (name) VALUES (?)"));
        query.addBindValue(source);
        if (!query.exec()) {
            const_cast<HistoryDatabase *>(this)->failed(query.lastError(), problem);
            return 0;
        }
    }
    query.prepare(QStringLiteral("SELECT id FROM sources WHERE name = ?"));
    query.addBindValue(source);
    if (!query.exec() || !query.next())
        return 0;
    const qint64 id = query.value(0).toLongLong();
    sources.insert(source, id);
    return id;
}

bool HistoryDatabase::store(const QString &source, const HistoryReading &reading, QString *problem)
{
    return store({Entry(source, reading)}, problem);
}

bool HistoryDatabase::store(const QList<Entry> &entries, QString *problem)
{
    lastFault = Fault::None;
    QSqlQuery query(QSqlDatabase::database(name, false));
    const auto rollBack = [&] {
        query.exec(QStringLiteral("ROLLBACK"));
        // Numbers of sources made in the transaction are gone with it.
        sources.clear();
        return false;
    };
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return failed(query.lastError(), problem);
    QSqlQuery insert(QSqlDatabase::database(name, false));
    insert.prepare(QStringLiteral("INSERT OR IGNORE INTO readings (source, time, %1, "
                                  "wind_direction) VALUES (?, ?, %2, ?)")
                       .arg(columnList(QStringLiteral("%1")),
                            QStringList(std::size(valueColumns), QStringLiteral("?"))
                                .join(QStringLiteral(", "))));
    QSet<QPair<qint64, qint64>> touched; // the hours (of a source) to sum up again
    for (const Entry &entry : entries) {
        const qint64 id = sourceId(entry.first, true, problem);
        if (id == 0) {
            if (lastFault == Fault::None) {
                lastFault = Fault::Lasting;
                *problem = QStringLiteral("the source cannot be named in the file");
            }
            return rollBack();
        }
        insert.addBindValue(id);
        insert.addBindValue(entry.second.time);
        HistoryReading values = entry.second;
        for (int i = 0; i < int(std::size(valueColumns)); ++i)
            insert.addBindValue(bound(*field(values, i)));
        insert.addBindValue(bound(values.windDirection));
        if (!insert.exec()) {
            failed(insert.lastError(), problem);
            return rollBack();
        }
        touched.insert({id, entry.second.time - entry.second.time % 3600});
    }
    // Each hour's summary is kept with its readings, so that long stretches
    // and extremes are read from hours rather than from every reading.
    QSqlQuery summary(QSqlDatabase::database(name, false));
    summary.prepare(summariseRawHours(
        QStringLiteral("WHERE source = :source AND time > :hour - 3600 AND time < :hour + 3600 "
                       "AND time - time % 3600 = :hour")));
    for (const auto &[id, hour] : std::as_const(touched)) {
        summary.bindValue(QStringLiteral(":source"), id);
        summary.bindValue(QStringLiteral(":hour"), hour);
        if (!summary.exec()) {
            failed(summary.lastError(), problem);
            return rollBack();
        }
    }
    if (!query.exec(QStringLiteral("COMMIT"))) {
        failed(query.lastError(), problem);
        return rollBack();
    }
    return true;
}

bool HistoryDatabase::prune(qint64 now, QString *problem)
{
    lastFault = Fault::None;
    QSqlDatabase db = QSqlDatabase::database(name, false);
    // Whole hours only, so that no hour is summed up from a part of its readings.
    const qint64 rawCutoff = (now - rawDays * 86400) / 3600 * 3600;
    const qint64 hourlyCutoff
        = QDateTime::fromSecsSinceEpoch(now).addYears(-hourlyYears).toSecsSinceEpoch();
    const QStringList statements{
        // A reading that came late for an hour summed up already goes into it.
        // The hour's wind comes from the mean of its directions as vectors.
        QStringLiteral("INSERT INTO hourly (source, hour, reading_count, %1, wind_direction_mean) "
                       "%2 GROUP BY source, time - time % 3600 "
                       "ON CONFLICT (source, hour) DO UPDATE SET %3")
            .arg(summaryColumns(), summarised(QStringLiteral("WHERE time < %1").arg(rawCutoff)),
                 mergedSummaryColumns()),
        QStringLiteral("DELETE FROM readings WHERE time < %1").arg(rawCutoff),
        QStringLiteral("DELETE FROM raw_hours WHERE hour < %1").arg(rawCutoff),
        QStringLiteral("DELETE FROM hourly WHERE hour < %1").arg(hourlyCutoff)};
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return failed(query.lastError(), problem);
    for (const QString &statement : statements) {
        if (!query.exec(statement)) {
            failed(query.lastError(), problem);
            query.exec(QStringLiteral("ROLLBACK"));
            return false;
        }
    }
    if (!query.exec(QStringLiteral("COMMIT"))) {
        failed(query.lastError(), problem);
        query.exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    // What was deleted still takes room in the log until it is checkpointed;
    // a reader in the way only makes this one smaller.
    checkpoint();
    return true;
}

void HistoryDatabase::checkpoint()
{
    QSqlQuery query(QSqlDatabase::database(name, false));
    query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

QList<HistoryReading> HistoryDatabase::readings(const QString &source, qint64 from, qint64 to,
                                                bool *ok) const
{
    QList<HistoryReading> found;
    setOk(ok, false);
    const qint64 id = sourceId(source, false, nullptr);
    QSqlQuery query(QSqlDatabase::database(name, false));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT time, %1, wind_direction FROM readings WHERE source = ? "
                                 "AND time >= ? AND time <= ? ORDER BY time")
                      .arg(columnList(QStringLiteral("%1"))));
    query.addBindValue(id);
    query.addBindValue(from);
    query.addBindValue(to);
    if (!query.exec())
        return found;
    while (query.next()) {
        HistoryReading reading;
        reading.time = query.value(0).toLongLong();
        for (int i = 0; i < int(std::size(valueColumns)); ++i)
            *field(reading, i) = read(query.value(i + 1));
        reading.windDirection = read(query.value(int(std::size(valueColumns)) + 1));
        found << reading;
    }
    setOk(ok, !query.lastError().isValid());
    return found;
}

std::optional<HistoryDatabase::Point> HistoryDatabase::extreme(const QString &source,
                                                               const char *column, qint64 from,
                                                               qint64 to, bool highest,
                                                               bool *ok) const
{
    setOk(ok, false);
    if (!known(column))
        return std::nullopt;
    const qint64 id = sourceId(source, false, nullptr);
    const QString order = highest ? QStringLiteral("DESC") : QStringLiteral("ASC");
    bool answered = true;
    const auto scan = [&](qint64 first, qint64 last) -> std::optional<Point> {
        QSqlQuery query(QSqlDatabase::database(name, false));
        query.prepare(
            QStringLiteral("SELECT time, %1 FROM readings WHERE source = ? AND time >= ? "
                           "AND time <= ? AND %1 IS NOT NULL ORDER BY %1 %2, time LIMIT 1")
                .arg(QLatin1String(column), order));
        query.addBindValue(id);
        query.addBindValue(first);
        query.addBindValue(last);
        const bool found = query.exec() && query.next();
        answered = answered && query.isActive() && !query.lastError().isValid();
        if (!found)
            return std::nullopt;
        return Point{query.value(0).toLongLong(), query.value(1).toDouble()};
    };
    // The whole hours between are judged by their summaries, and only the
    // best one's readings read; the part hours at either end are read whole.
    const qint64 firstHour = from < 0 ? 0 : (from + 3599) / 3600 * 3600;
    const qint64 endHour = to < 0 ? 0 : (to + 1) / 3600 * 3600;
    if (from < 0 || endHour - firstHour < 2 * 3600) {
        const std::optional<Point> found = scan(from, to);
        setOk(ok, answered);
        return found;
    }
    std::optional<Point> best;
    const auto consider = [&best, highest](const std::optional<Point> &point) {
        if (point
            && (!best
                || (point->value != best->value
                        ? (highest ? point->value > best->value : point->value < best->value)
                        : point->time < best->time)))
            best = point;
    };
    consider(scan(from, firstHour - 1));
    QSqlQuery hours(QSqlDatabase::database(name, false));
    hours.prepare(QStringLiteral("SELECT hour FROM raw_hours WHERE source = ? AND hour >= ? "
                                 "AND hour < ? AND %1_%2 IS NOT NULL ORDER BY %1_%2 %3, hour "
                                 "LIMIT 1")
                      .arg(QLatin1String(column),
                           highest ? QStringLiteral("max") : QStringLiteral("min"), order));
    hours.addBindValue(id);
    hours.addBindValue(firstHour);
    hours.addBindValue(endHour);
    if (hours.exec() && hours.next())
        consider(scan(hours.value(0).toLongLong(), hours.value(0).toLongLong() + 3599));
    answered = answered && hours.isActive() && !hours.lastError().isValid();
    consider(scan(endHour, to));
    setOk(ok, answered);
    return best;
}

std::optional<HistoryDatabase::Point> HistoryDatabase::nearest(const QString &source,
                                                               const char *column, qint64 time,
                                                               qint64 within, bool *ok) const
{
    setOk(ok, false);
    if (!known(column))
        return std::nullopt;
    const qint64 id = sourceId(source, false, nullptr);
    QSqlQuery query(QSqlDatabase::database(name, false));
    query.prepare(QStringLiteral("SELECT time, %1 FROM readings WHERE source = ? AND time >= ? "
                                 "AND time <= ? AND %1 IS NOT NULL ORDER BY abs(time - ?), time "
                                 "LIMIT 1")
                      .arg(QLatin1String(column)));
    query.addBindValue(id);
    query.addBindValue(time - within);
    query.addBindValue(time + within);
    query.addBindValue(time);
    if (!query.exec())
        return std::nullopt;
    const bool found = query.next();
    setOk(ok, !query.lastError().isValid());
    if (!found)
        return std::nullopt;
    return Point{query.value(0).toLongLong(), query.value(1).toDouble()};
}

QList<HistoryDatabase::Hour> HistoryDatabase::temperatureHours(const QString &source) const
{
    QList<Hour> hours;
    const qint64 id = sourceId(source, false, nullptr);
    QSqlQuery query(QSqlDatabase::database(name, false));
    query.prepare(QStringLiteral("SELECT hour, temperature_min, temperature_mean, "
                                 "temperature_max, reading_count FROM hourly WHERE source = ? "
                                 "ORDER BY hour"));
    query.addBindValue(id);
    if (!query.exec())
        return hours;
    while (query.next())
        hours << Hour{query.value(0).toLongLong(), read(query.value(1)), read(query.value(2)),
                      read(query.value(3)),
                      query.value(4).isNull() ? std::nullopt
                                              : std::optional<int>(query.value(4).toInt())};
    return hours;
}

std::optional<HistoryDatabase::Point> HistoryDatabase::extremeOfHours(const QString &source,
                                                                      Value value, qint64 from,
                                                                      qint64 to, bool highest,
                                                                      bool *ok) const
{
    setOk(ok, false);
    const qint64 id = sourceId(source, false, nullptr);
    const QString column = QLatin1String(valueColumns[value])
                           + (highest ? QStringLiteral("_max") : QStringLiteral("_min"));
    QSqlQuery query(QSqlDatabase::database(name, false));
    query.prepare(QStringLiteral("SELECT hour, %1 FROM hourly WHERE source = ? AND hour >= ? "
                                 "AND hour <= ? AND %1 IS NOT NULL ORDER BY %1 %2, hour LIMIT 1")
                      .arg(column, highest ? QStringLiteral("DESC") : QStringLiteral("ASC")));
    query.addBindValue(id);
    query.addBindValue(from);
    query.addBindValue(to);
    if (!query.exec())
        return std::nullopt;
    const bool found = query.next();
    setOk(ok, !query.lastError().isValid());
    if (!found)
        return std::nullopt;
    return Point{query.value(0).toLongLong(), query.value(1).toDouble()};
}

QList<HistoryDatabase::Stretch> HistoryDatabase::stretches(const QString &source, qint64 from,
                                                           qint64 to, qint64 width, bool *ok) const
{
    setOk(ok, false);
    QList<Stretch> found;
    if (width <= 0 || to <= from)
        return found;
    const qint64 id = sourceId(source, false, nullptr);
    // Raw readings, then hourly summaries, each grouped into the stretches;
    // a stretch that holds both is merged below, its mean weighted by readings.
    const QString raw
        = QStringLiteral("SELECT (time - :from) / :width, count(*), min(time), "
                         "%1, %2, %3 "
                         "FROM readings WHERE source = :source AND time >= :from "
                         "AND time < :to GROUP BY 1")
              .arg(columnList(QStringLiteral("min(%1)")), columnList(QStringLiteral("avg(%1)")),
                   columnList(QStringLiteral("max(%1)")));
    const auto hours = [](const QString &table) {
        return QStringLiteral(
                   "SELECT (hour - :from) / :width, sum(coalesce(reading_count, 1)), "
                   "min(%5), %1, %2, %3 FROM %4 WHERE source = :source AND hour >= :from "
                   "AND hour < :to GROUP BY 1")
            .arg(columnList(QStringLiteral("min(%1_min)")),
                 columnList(QStringLiteral("sum(%1_mean * coalesce(reading_count, 1)) / "
                                           "sum(CASE WHEN %1_mean IS NOT NULL "
                                           "THEN coalesce(reading_count, 1) END)")),
                 columnList(QStringLiteral("max(%1_max)")), table,
                 table == QLatin1String("raw_hours") ? QStringLiteral("first_time")
                                                     : QStringLiteral("hour"));
    };
    // Stretches of whole hours are made of the hours' summaries: the same
    // values, from a row an hour instead of every reading.
    const bool wholeHours = from >= 0 && from % 3600 == 0 && to % 3600 == 0 && width % 3600 == 0;
    QMap<qint64, Stretch> merged;
    for (const QString &statement :
         {wholeHours ? hours(QStringLiteral("raw_hours")) : raw, hours(QStringLiteral("hourly"))}) {
        QSqlQuery query(QSqlDatabase::database(name, false));
        query.setForwardOnly(true);
        query.prepare(statement);
        query.bindValue(QStringLiteral(":from"), from);
        query.bindValue(QStringLiteral(":to"), to);
        query.bindValue(QStringLiteral(":width"), width);
        query.bindValue(QStringLiteral(":source"), id);
        if (!query.exec())
            return {};
        while (query.next()) {
            const qint64 index = query.value(0).toLongLong();
            Stretch part;
            part.start = from + index * width;
            part.count = query.value(1).toInt();
            part.first = query.value(2).toLongLong();
            for (int i = 0; i < valueCount; ++i) {
                part.low[i] = read(query.value(3 + i));
                part.mean[i] = read(query.value(3 + valueCount + i));
                part.high[i] = read(query.value(3 + 2 * valueCount + i));
            }
            const auto known = merged.find(index);
            if (known == merged.end()) {
                merged.insert(index, part);
                continue;
            }
            Stretch &whole = *known;
            for (int i = 0; i < valueCount; ++i) {
                const auto pick = [](double a, double b, bool lower) {
                    if (std::isnan(a))
                        return b;
                    if (std::isnan(b))
                        return a;
                    return lower ? std::min(a, b) : std::max(a, b);
                };
                whole.low[i] = pick(whole.low[i], part.low[i], true);
                whole.high[i] = pick(whole.high[i], part.high[i], false);
                if (std::isnan(whole.mean[i]))
                    whole.mean[i] = part.mean[i];
                else if (!std::isnan(part.mean[i]))
                    whole.mean[i] = (whole.mean[i] * whole.count + part.mean[i] * part.count)
                                    / (whole.count + part.count);
            }
            whole.count += part.count;
            whole.first = std::min(whole.first, part.first);
        }
        if (query.lastError().isValid())
            return {};
    }
    found = merged.values();
    setOk(ok, true);
    return found;
}

QList<HistoryDatabase::WindTally> HistoryDatabase::windTallies(const QString &source, qint64 from,
                                                               qint64 to,
                                                               const QList<double> &classLimits,
                                                               double calmBelow, bool *ok) const
{
    setOk(ok, false);
    QList<WindTally> tallies;
    const qint64 id = sourceId(source, false, nullptr);
    // The point: sixteen sectors of 22.5°, north's from 348.75° to 11.25°.
    const auto classOf = [&classLimits](const QString &speed) {
        QStringList cases;
        for (int i = 0; i < classLimits.size(); ++i)
            cases << QStringLiteral("WHEN %1 < %2 THEN %3")
                         .arg(speed)
                         .arg(classLimits[i], 0, 'g', 17)
                         .arg(i);
        return QStringLiteral("CASE %1 ELSE %2 END").arg(cases.join(u' ')).arg(classLimits.size());
    };
    const QString tally = QStringLiteral(
        "SELECT CASE WHEN %1 < :calm THEN -1 ELSE CAST((%2 + 11.25) / 22.5 AS INTEGER) %% 16 END, "
        "CASE WHEN %1 < :calm THEN 0 ELSE %3 END, sum(%4) FROM %5 WHERE source = :source "
        "AND %6 >= :from AND %6 < :to AND %1 IS NOT NULL AND (%2 IS NOT NULL OR %1 < :calm) "
        "GROUP BY 1, 2");
    // A reading stands for the time to the next (or, the last, from the one
    // before), at most ten minutes: readings every second weigh no more than
    // readings every five minutes.
    const QString timed = QStringLiteral(
        "(SELECT source, time, wind_speed, wind_direction, min(600, coalesce("
        "lead(time) OVER (ORDER BY time) - time, time - lag(time) OVER (ORDER BY time), 60)) "
        "AS seconds FROM readings WHERE source = :source AND time >= :from AND time < :to)");
    const auto hours = [&](const QString &table) {
        return tally.arg(QStringLiteral("wind_speed_mean"), QStringLiteral("wind_direction_mean"),
                         classOf(QStringLiteral("wind_speed_mean")), QStringLiteral("3600"), table,
                         QStringLiteral("hour"));
    };
    // Beyond two days, an hour's mean wind stands for the hour, as it does
    // where only the hour is kept: days of readings are not gone through.
    const QStringList statements{
        to - from > 2 * 86400
            ? hours(QStringLiteral("raw_hours"))
            : tally.arg(QStringLiteral("wind_speed"), QStringLiteral("wind_direction"),
                        classOf(QStringLiteral("wind_speed")), QStringLiteral("seconds"), timed,
                        QStringLiteral("time")),
        hours(QStringLiteral("hourly"))};
    for (const QString &statement : statements) {
        QSqlQuery query(QSqlDatabase::database(name, false));
        query.prepare(QString(statement).replace(QLatin1String("%%"), QLatin1String("%")));
        query.bindValue(QStringLiteral(":calm"), calmBelow);
        query.bindValue(QStringLiteral(":source"), id);
        query.bindValue(QStringLiteral(":from"), from);
        query.bindValue(QStringLiteral(":to"), to);
        if (!query.exec())
            return {};
        while (query.next())
            tallies << WindTally{query.value(0).toInt(), query.value(1).toInt(),
                                 query.value(2).toDouble()};
        if (query.lastError().isValid())
            return {};
    }
    setOk(ok, true);
    return tallies;
}

QList<HistoryDatabase::Row> HistoryDatabase::rows(const QString &source, qint64 from, qint64 to,
                                                  bool *ok) const
{
    setOk(ok, false);
    QList<Row> found;
    bool answered = false;
    for (const HistoryReading &reading : readings(source, from, to, &answered))
        found << Row{reading, 0};
    if (!answered)
        return {};
    const qint64 id = sourceId(source, false, nullptr);
    QSqlQuery query(QSqlDatabase::database(name, false));
    query.setForwardOnly(true);
    // An hour's means, but for the gust its highest.
    QString columns = columnList(QStringLiteral("%1_mean"));
    columns.replace(QLatin1String("gust_mean"), QLatin1String("gust_max"));
    query.prepare(QStringLiteral("SELECT hour, coalesce(reading_count, 0), %1, "
                                 "wind_direction_mean FROM hourly WHERE source = ? AND hour >= ? "
                                 "AND hour <= ? ORDER BY hour")
                      .arg(columns));
    query.addBindValue(id);
    query.addBindValue(from);
    query.addBindValue(to);
    if (!query.exec())
        return {};
    QList<Row> hours;
    while (query.next()) {
        Row row;
        row.values.time = query.value(0).toLongLong();
        // An hour whose count an older client did not keep still is an hour.
        row.hourOf = std::max(1, query.value(1).toInt());
        for (int i = 0; i < valueCount; ++i)
            *field(row.values, i) = read(query.value(2 + i));
        row.values.windDirection = read(query.value(2 + valueCount));
        hours << row;
    }
    if (query.lastError().isValid())
        return {};
    // Hours are older than raw readings, but a late reading may stand beside
    // its hour: merged by time.
    QList<Row> all;
    std::merge(hours.cbegin(), hours.cend(), found.cbegin(), found.cend(), std::back_inserter(all),
               [](const Row &a, const Row &b) { return a.values.time < b.values.time; });
    setOk(ok, true);
    return all;
}

std::optional<qint64> HistoryDatabase::firstTime(const QString &source, bool *ok) const
{
    setOk(ok, false);
    const qint64 id = sourceId(source, false, nullptr);
    QSqlQuery query(QSqlDatabase::database(name, false));
    query.prepare(QStringLiteral("SELECT min(t) FROM (SELECT min(time) AS t FROM readings "
                                 "WHERE source = ? UNION ALL SELECT min(hour) FROM hourly "
                                 "WHERE source = ?)"));
    query.addBindValue(id);
    query.addBindValue(id);
    if (!query.exec() || !query.next())
        return std::nullopt;
    setOk(ok, true);
    if (query.value(0).isNull())
        return std::nullopt;
    return query.value(0).toLongLong();
}
