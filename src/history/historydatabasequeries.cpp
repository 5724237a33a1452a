#include "historydatabase.h"

// The questions the client asks of the file: readings and values over a
// range of time, stretches for the charts, the wind, rows for an export.

#include <QDateTime>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "history/historysql.h"
#include "history/sqltransaction.h"

using namespace HistorySql;

namespace {
// Half an hour, to an hour's middle.
constexpr qint64 halfHour = 1800;
} // namespace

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
    const qint64 firstHour = hourStart(from + 3599);
    const qint64 endHour = hourStart(to + 1);
    if (endHour - firstHour < 2 * 3600) {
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
    // A long time is searched in the value's order (the records' indexes),
    // stopping at its first hour in the time; a short one hour by hour, as
    // few as they are: the value's index would be read through for a time
    // that has no hours at all (the last month's are still readings). The
    // unary + keeps SQLite off the value's index.
    const QString byValue = to - from > 62 * 86400 ? QString() : QStringLiteral("+");
    // An hour belongs where its middle lies (see stretches()).
    query.prepare(QStringLiteral("SELECT hour, %1 FROM hourly WHERE source = ? AND hour >= ? "
                                 "AND hour <= ? AND %3%1 IS NOT NULL ORDER BY %3%1 %2, hour "
                                 "LIMIT 1")
                      .arg(column, highest ? QStringLiteral("DESC") : QStringLiteral("ASC"),
                           byValue));
    query.addBindValue(id);
    query.addBindValue(from - halfHour);
    query.addBindValue(to - halfHour);
    if (!query.exec())
        return std::nullopt;
    const bool found = query.next();
    setOk(ok, !query.lastError().isValid());
    if (!found)
        return std::nullopt;
    return Point{query.value(0).toLongLong(), query.value(1).toDouble()};
}

QList<HistoryDatabase::Stretch> HistoryDatabase::stretches(const QString &source, qint64 from,
                                                           qint64 to, qint64 width, bool *ok,
                                                           qint64 *commits,
                                                           const QList<Value> &values) const
{
    setOk(ok, false);
    QList<Stretch> found;
    if (width <= 0 || to <= from)
        return found;
    // The count of writes and what they wrote, as of one moment.
    if (commits) {
        readTogether([&] { found = stretches(source, from, to, width, ok, nullptr, values); },
                     commits);
        return found;
    }
    const qint64 id = sourceId(source, false, nullptr);
    // Each aggregate costs its time for every row: only those asked for.
    QList<int> asked;
    for (int i = 0; i < valueCount; ++i)
        if (values.isEmpty() || values.contains(Value(i)))
            asked << i;
    const auto askedColumns = [&asked](const QString &pattern) {
        QStringList columns;
        for (int i : std::as_const(asked))
            columns << pattern.arg(QLatin1String(valueColumns[i]));
        return columns.join(QStringLiteral(", "));
    };
    // Raw readings, then hourly summaries, each summed up stretch by
    // stretch; a stretch that holds both is merged below, its mean weighted
    // by readings. A query a stretch, each a range of the file's key, rather
    // than one grouped: SQLite sorts every row for a GROUP BY, which took
    // half the time of years of hours.
    const QString raw
        = QStringLiteral("SELECT count(*), min(time), %1, %2, %3 "
                         "FROM readings WHERE source = ? AND time >= ? AND time < ?")
              .arg(askedColumns(QStringLiteral("min(%1)")), askedColumns(QStringLiteral("avg(%1)")),
                   askedColumns(QStringLiteral("max(%1)")));
    // An hour's summary cannot be cut: where a stretch starts within an
    // hour (a day in a zone half an hour off UTC), the hour belongs to the
    // stretch that holds its middle, the one that holds most of it. On whole
    // hours that is the stretch that holds the hour. (The bounds are moved
    // rather than the hour, so that the file's index finds the hours.)
    const auto hours = [&askedColumns](const QString &table) {
        return QStringLiteral(
                   "SELECT sum(coalesce(reading_count, 1)), min(%5), %1, %2, %3 FROM %4 "
                   "WHERE source = ? AND hour >= ? - 1800 AND hour < ? - 1800")
            .arg(askedColumns(QStringLiteral("min(%1_min)")),
                 askedColumns(QStringLiteral("sum(%1_mean * coalesce(reading_count, 1)) / "
                                           "sum(CASE WHEN %1_mean IS NOT NULL "
                                           "THEN coalesce(reading_count, 1) END)")),
                 askedColumns(QStringLiteral("max(%1_max)")), table,
                 table == QLatin1String("raw_hours") ? QStringLiteral("first_time")
                                                     : QStringLiteral("hour"));
    };
    // Stretches of whole hours are made of the hours' summaries: the same
    // values, from a row an hour instead of every reading.
    const bool wholeHours = from % 3600 == 0 && to % 3600 == 0 && width % 3600 == 0;
    const qint64 stretchCount = (to - from + width - 1) / width;
    QMap<qint64, Stretch> merged;
    for (const QString &statement :
         {wholeHours ? hours(QStringLiteral("raw_hours")) : raw, hours(QStringLiteral("hourly"))}) {
        QSqlQuery query(QSqlDatabase::database(name, false));
        query.setForwardOnly(true);
        if (!query.prepare(statement))
            return {};
        for (qint64 index = 0; index < stretchCount; ++index) {
            query.bindValue(0, id);
            query.bindValue(1, from + index * width);
            query.bindValue(2, std::min(to, from + (index + 1) * width));
            if (!query.exec() || !query.next())
                return {};
            // A stretch without readings still gives its row, of nothing.
            if (query.value(0).isNull() || query.value(0).toLongLong() == 0)
                continue;
            Stretch part;
            const double unknown = std::numeric_limits<double>::quiet_NaN();
            part.low.fill(unknown);
            part.mean.fill(unknown);
            part.high.fill(unknown);
            part.start = from + index * width;
            part.count = query.value(0).toInt();
            part.first = query.value(1).toLongLong();
            const int n = int(asked.size());
            for (int k = 0; k < n; ++k) {
                const int i = asked[k];
                part.low[i] = read(query.value(2 + k));
                part.mean[i] = read(query.value(2 + n + k));
                part.high[i] = read(query.value(2 + 2 * n + k));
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
    }
    found = merged.values();
    setOk(ok, true);
    return found;
}

bool HistoryDatabase::readTogether(const std::function<void()> &read, qint64 *commits) const
{
    // One read transaction: what it reads is of the moment of its first read.
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (!db.transaction())
        return false;
    const auto end = qScopeGuard([&db] { db.rollback(); });
    QSqlQuery counter(db);
    if (!counter.exec(QStringLiteral("SELECT value FROM meta WHERE key = 'commits'")))
        return false;
    *commits = counter.next() ? counter.value(0).toLongLong() : 0;
    counter.finish();
    read();
    return true;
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
    QList<Row> all;
    const bool read = eachRow(source, from, to, [&all](const Row &row) {
        all << row;
        return true;
    });
    setOk(ok, read);
    return read ? all : QList<Row>();
}

bool HistoryDatabase::eachRow(const QString &source, qint64 from, qint64 to,
                              const std::function<bool(const Row &)> &take) const
{
    const qint64 id = sourceId(source, false, nullptr);
    const QSqlDatabase db = QSqlDatabase::database(name, false);
    // Two cursors in time order, merged as they go: an hour's summary,
    // then the readings.
    QSqlQuery readingQuery(db);
    readingQuery.setForwardOnly(true);
    readingQuery.prepare(QStringLiteral("SELECT time, %1, wind_direction FROM readings "
                                        "WHERE source = ? AND time >= ? AND time <= ? "
                                        "ORDER BY time")
                             .arg(columnList(QStringLiteral("%1"))));
    QSqlQuery hourQuery(db);
    hourQuery.setForwardOnly(true);
    // An hour's means, but for the gust its highest.
    QString columns = columnList(QStringLiteral("%1_mean"));
    columns.replace(QLatin1String("gust_mean"), QLatin1String("gust_max"));
    hourQuery.prepare(QStringLiteral("SELECT hour, %1, wind_direction_mean, "
                                     "coalesce(reading_count, 0) FROM hourly WHERE source = ? "
                                     "AND hour >= ? AND hour <= ? ORDER BY hour")
                          .arg(columns));
    for (QSqlQuery *query : {&readingQuery, &hourQuery}) {
        query->addBindValue(id);
        query->addBindValue(from);
        query->addBindValue(to);
        if (!query->exec())
            return false;
    }
    const auto next = [](QSqlQuery &query, Row *row, bool hour) {
        if (!query.next())
            return false;
        row->values.time = query.value(0).toLongLong();
        for (int i = 0; i < valueCount; ++i)
            *field(row->values, i) = read(query.value(1 + i));
        row->values.windDirection = read(query.value(1 + valueCount));
        // An hour whose count an older client did not keep still is an hour.
        row->hourOf = hour ? std::max(1, query.value(2 + valueCount).toInt()) : 0;
        return true;
    };
    Row reading;
    Row hour;
    bool moreReadings = next(readingQuery, &reading, false);
    bool moreHours = next(hourQuery, &hour, true);
    while (moreReadings || moreHours) {
        // Hours are older than raw readings, but a late reading may stand
        // beside its hour.
        if (moreHours && (!moreReadings || hour.values.time <= reading.values.time)) {
            if (!take(hour))
                return true;
            moreHours = next(hourQuery, &hour, true);
        } else {
            if (!take(reading))
                return true;
            moreReadings = next(readingQuery, &reading, false);
        }
    }
    return !readingQuery.lastError().isValid() && !hourQuery.lastError().isValid();
}

std::optional<qint64> HistoryDatabase::rowCount(const QString &source, qint64 from,
                                                qint64 to) const
{
    const qint64 id = sourceId(source, false, nullptr);
    QSqlQuery query(QSqlDatabase::database(name, false));
    query.prepare(QStringLiteral("SELECT (SELECT count(*) FROM readings WHERE source = :source "
                                 "AND time >= :from AND time <= :to) + (SELECT count(*) FROM "
                                 "hourly WHERE source = :source AND hour >= :from AND hour <= :to)"));
    query.bindValue(QStringLiteral(":source"), id);
    query.bindValue(QStringLiteral(":from"), from);
    query.bindValue(QStringLiteral(":to"), to);
    if (!query.exec() || !query.next())
        return std::nullopt;
    return query.value(0).toLongLong();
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
