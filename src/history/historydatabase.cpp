#include "historydatabase.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>

namespace {
// The readings' values, as columns, in the order of HistoryReading's fields.
const char *const valueColumns[]
    = {"temperature", "humidity",   "dew_point", "apparent_temperature", "wind_chill",
       "pressure",    "wind_speed", "gust",      "indoor_temperature",   "indoor_humidity"};
constexpr int schemaVersion = 1;
// SQLite's code for a file that is not a database.
const QString notADatabase = QStringLiteral("26");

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
} // namespace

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

HistoryDatabase::Opened HistoryDatabase::open(const QString &path, bool writable, QString *problem)
{
    QSqlDatabase db = QSqlDatabase::database(name, false);
    db.setDatabaseName(path);
    db.setConnectOptions(writable ? QString() : QStringLiteral("QSQLITE_OPEN_READONLY"));
    const auto failed = [&](const QSqlError &error) {
        *problem = error.text();
        return error.nativeErrorCode() == notADatabase ? Opened::NotADatabase : Opened::Failed;
    };
    if (!db.open())
        return failed(db.lastError());
    QSqlQuery query(db);
    if (writable) {
        // A file that is damaged or no database at all shows here.
        if (!query.exec(QStringLiteral("PRAGMA quick_check")))
            return failed(query.lastError());
        if (!query.next() || query.value(0).toString() != QLatin1String("ok")) {
            *problem = query.value(0).toString();
            return Opened::NotADatabase;
        }
        const QStringList setup{
            QStringLiteral("PRAGMA journal_mode = WAL"),
            QStringLiteral("PRAGMA synchronous = NORMAL"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT)"),
            QStringLiteral("INSERT OR IGNORE INTO meta VALUES ('schema_version', '%1')")
                .arg(schemaVersion),
            QStringLiteral("CREATE TABLE IF NOT EXISTS sources (id INTEGER PRIMARY KEY, "
                           "name TEXT NOT NULL UNIQUE)"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS readings (source INTEGER NOT NULL, "
                           "time INTEGER NOT NULL, %1, PRIMARY KEY (source, time)) WITHOUT ROWID")
                .arg(columnList(QStringLiteral("%1 REAL"))),
            QStringLiteral("CREATE TABLE IF NOT EXISTS hourly (source INTEGER NOT NULL, "
                           "hour INTEGER NOT NULL, %1, %2, %3, PRIMARY KEY (source, hour)) "
                           "WITHOUT ROWID")
                .arg(columnList(QStringLiteral("%1_min REAL")),
                     columnList(QStringLiteral("%1_mean REAL")),
                     columnList(QStringLiteral("%1_max REAL")))};
        for (const QString &statement : setup)
            if (!query.exec(statement))
                return failed(query.lastError());
    }
    // A file of a later version of the client is left to it.
    if (query.exec(QStringLiteral("SELECT value FROM meta WHERE key = 'schema_version'"))
        && query.next() && query.value(0).toInt() > schemaVersion) {
        *problem = QStringLiteral("written by a later version (%1)").arg(query.value(0).toString());
        return Opened::Failed;
    }
    return Opened::Ok;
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
            if (problem)
                *problem = query.lastError().text();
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
    const qint64 id = sourceId(source, true, problem);
    if (id == 0)
        return false;
    QSqlQuery query(QSqlDatabase::database(name, false));
    query.prepare(QStringLiteral("INSERT OR IGNORE INTO readings (source, time, %1) "
                                 "VALUES (?, ?, %2)")
                      .arg(columnList(QStringLiteral("%1")),
                           QStringList(std::size(valueColumns), QStringLiteral("?"))
                               .join(QStringLiteral(", "))));
    query.addBindValue(id);
    query.addBindValue(reading.time);
    HistoryReading values = reading;
    for (int i = 0; i < int(std::size(valueColumns)); ++i)
        query.addBindValue(bound(*field(values, i)));
    if (!query.exec()) {
        *problem = query.lastError().text();
        return false;
    }
    return true;
}

bool HistoryDatabase::prune(qint64 now, QString *problem)
{
    QSqlDatabase db = QSqlDatabase::database(name, false);
    // Whole hours only, so that no hour is summed up from a part of its readings.
    const qint64 rawCutoff = (now - rawDays * 86400) / 3600 * 3600;
    const qint64 hourlyCutoff = now - hourlyYears * 365 * 86400;
    const QString summaries = columnList(QStringLiteral("min(%1)")) + QStringLiteral(", ")
                              + columnList(QStringLiteral("avg(%1)")) + QStringLiteral(", ")
                              + columnList(QStringLiteral("max(%1)"));
    const QString summaryColumns = columnList(QStringLiteral("%1_min")) + QStringLiteral(", ")
                                   + columnList(QStringLiteral("%1_mean")) + QStringLiteral(", ")
                                   + columnList(QStringLiteral("%1_max"));
    const QStringList statements{
        QStringLiteral("INSERT OR IGNORE INTO hourly (source, hour, %1) SELECT source, "
                       "time - time % 3600, %2 FROM readings WHERE time < %3 "
                       "GROUP BY source, time - time % 3600")
            .arg(summaryColumns, summaries)
            .arg(rawCutoff),
        QStringLiteral("DELETE FROM readings WHERE time < %1").arg(rawCutoff),
        QStringLiteral("DELETE FROM hourly WHERE hour < %1").arg(hourlyCutoff)};
    if (!db.transaction()) {
        *problem = db.lastError().text();
        return false;
    }
    QSqlQuery query(db);
    for (const QString &statement : statements) {
        if (!query.exec(statement)) {
            *problem = query.lastError().text();
            db.rollback();
            return false;
        }
    }
    if (!db.commit()) {
        *problem = db.lastError().text();
        return false;
    }
    return true;
}

QList<HistoryReading> HistoryDatabase::readings(const QString &source, qint64 from, qint64 to) const
{
    QList<HistoryReading> found;
    const qint64 id = sourceId(source, false, nullptr);
    if (id == 0)
        return found;
    QSqlQuery query(QSqlDatabase::database(name, false));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT time, %1 FROM readings WHERE source = ? AND time >= ? "
                                 "AND time <= ? ORDER BY time")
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
        found << reading;
    }
    return found;
}

std::optional<HistoryDatabase::Point> HistoryDatabase::extreme(const QString &source,
                                                               const char *column, qint64 from,
                                                               qint64 to, bool highest) const
{
    const qint64 id = sourceId(source, false, nullptr);
    if (id == 0 || !known(column))
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(name, false));
    query.prepare(
        QStringLiteral("SELECT time, %1 FROM readings WHERE source = ? AND time >= ? "
                       "AND time <= ? AND %1 IS NOT NULL ORDER BY %1 %2, time LIMIT 1")
            .arg(QLatin1String(column), highest ? QStringLiteral("DESC") : QStringLiteral("ASC")));
    query.addBindValue(id);
    query.addBindValue(from);
    query.addBindValue(to);
    if (!query.exec() || !query.next())
        return std::nullopt;
    return Point{query.value(0).toLongLong(), query.value(1).toDouble()};
}

std::optional<HistoryDatabase::Point> HistoryDatabase::nearest(const QString &source,
                                                               const char *column, qint64 time,
                                                               qint64 within) const
{
    const qint64 id = sourceId(source, false, nullptr);
    if (id == 0 || !known(column))
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(name, false));
    query.prepare(QStringLiteral("SELECT time, %1 FROM readings WHERE source = ? AND time >= ? "
                                 "AND time <= ? AND %1 IS NOT NULL ORDER BY abs(time - ?), time "
                                 "LIMIT 1")
                      .arg(QLatin1String(column)));
    query.addBindValue(id);
    query.addBindValue(time - within);
    query.addBindValue(time + within);
    query.addBindValue(time);
    if (!query.exec() || !query.next())
        return std::nullopt;
    return Point{query.value(0).toLongLong(), query.value(1).toDouble()};
}

QList<HistoryDatabase::Hour> HistoryDatabase::temperatureHours(const QString &source) const
{
    QList<Hour> hours;
    const qint64 id = sourceId(source, false, nullptr);
    QSqlQuery query(QSqlDatabase::database(name, false));
    query.prepare(QStringLiteral("SELECT hour, temperature_min, temperature_mean, "
                                 "temperature_max FROM hourly WHERE source = ? ORDER BY hour"));
    query.addBindValue(id);
    if (!query.exec())
        return hours;
    while (query.next())
        hours << Hour{query.value(0).toLongLong(), read(query.value(1)), read(query.value(2)),
                      read(query.value(3))};
    return hours;
}
