#include "historydatabase.h"

// Bringing rows in from elsewhere: readings and hours' summaries, in one
// transaction, around what the file holds already.

#include <QDateTime>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <iterator>

#include "history/historysql.h"
#include "history/sqltransaction.h"

using namespace HistorySql;

namespace {
// How long an import waits for the client's writer, which holds the file a
// moment for each reading.
constexpr int importBusyTimeoutMs = 10000;
// Readings too old to be kept as readings, gathered to be summed up by hour,
// each marked where it came after its hour's summary in the same import.
const QString oldReadings = QStringLiteral("temp.imported_old");

QString placeholders(int count)
{
    return QStringList(count, QStringLiteral("?")).join(QStringLiteral(", "));
}
} // namespace

bool HistoryDatabase::import(const QString &source, qint64 now,
                             const std::function<std::optional<Row>()> &next, ImportCount *count,
                             QString *problem, const std::atomic<bool> *stop)
{
    lastFault = Fault::None;
    *count = ImportCount();
    QSqlDatabase db = QSqlDatabase::database(name, false);
    QSqlQuery query(db);
    query.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(importBusyTimeoutMs));
    SqlTransaction transaction(db);
    const auto rollBack = [&] {
        *count = ImportCount();
        return rolledBack(transaction);
    };
    if (!transaction.begin())
        return failed(transaction.lastError(), problem);
    const qint64 id = sourceId(source, true, problem);
    if (id == 0) {
        if (lastFault == Fault::None) {
            lastFault = Fault::Lasting;
            *problem = QStringLiteral("the source cannot be named in the file");
        }
        return rollBack();
    }
    const int values = int(std::size(valueColumns));
    const QString readingColumns
        = QStringLiteral("source, time, %1, wind_direction").arg(columnList(QStringLiteral("%1")));
    if (!transaction.execAll(
            {QStringLiteral("DROP TABLE IF EXISTS %1").arg(oldReadings),
             QStringLiteral("CREATE TABLE %1 (source INTEGER NOT NULL, time INTEGER PRIMARY KEY, "
                            "%2, wind_direction REAL, beside INTEGER NOT NULL)")
                 .arg(oldReadings, columnList(QStringLiteral("%1 REAL")))})) {
        failed(transaction.lastError(), problem);
        return rollBack();
    }
    QSqlQuery insertReading(db);
    QSqlQuery insertOld(db);
    QSqlQuery insertHour(db);
    QSqlQuery mark(db);
    const bool prepared
        = insertReading.prepare(QStringLiteral("INSERT OR IGNORE INTO readings (%1) VALUES (%2)")
                                    .arg(readingColumns, placeholders(values + 3)))
          && insertOld.prepare(QStringLiteral("INSERT OR IGNORE INTO %1 (%2, beside) VALUES (%3)")
                                   .arg(oldReadings, readingColumns, placeholders(values + 4)))
          // An hour that has readings in the file (stored before, or by this
          // import) is held, as one with a summary.
          && insertHour.prepare(
              QStringLiteral("INSERT OR IGNORE INTO hourly (source, hour, reading_count, %1, "
                             "wind_direction_mean) SELECT %2 WHERE NOT EXISTS (SELECT 1 FROM "
                             "raw_hours WHERE source = ? AND hour = ?) AND NOT EXISTS (SELECT 1 "
                             "FROM readings WHERE source = ? AND time >= ? AND time < ?)")
                  .arg(summaryColumns(), placeholders(3 * values + 4)))
          && mark.prepare(
              QStringLiteral("INSERT OR IGNORE INTO %1 VALUES (?, ?)").arg(importedRecently));
    if (!prepared) {
        failed(insertHour.lastError().isValid() ? insertHour.lastError()
                                                : insertReading.lastError(),
               problem);
        return rollBack();
    }

    const qint64 rawCutoff = hourStart(now - rawDays * 86400);
    const qint64 hourlyCutoff
        = QDateTime::fromSecsSinceEpoch(now).addYears(-hourlyYears).toSecsSinceEpoch();
    QSet<qint64> touched; // hours with readings stored, to be summed up again
    QSet<qint64> summedUp; // hours whose summaries this import stored
    const auto stopped = [stop] { return stop && stop->load(); };
    while (!stopped()) {
        const std::optional<Row> row = next();
        if (!row)
            break;
        HistoryReading values = row->values;
        if (row->hourOf > 0) {
            const qint64 hour = hourStart(values.time);
            if (hour < hourlyCutoff) {
                ++count->tooOld;
                continue;
            }
            insertHour.addBindValue(id);
            insertHour.addBindValue(hour);
            insertHour.addBindValue(row->hourOf);
            // An hour's means stand for its lows and highs; the gust is its highest.
            for (int pass = 0; pass < 3; ++pass)
                for (int i = 0; i < int(std::size(valueColumns)); ++i)
                    insertHour.addBindValue(bound(*field(values, i)));
            insertHour.addBindValue(bound(values.windDirection));
            insertHour.addBindValue(id);
            insertHour.addBindValue(hour);
            insertHour.addBindValue(id);
            insertHour.addBindValue(hour);
            insertHour.addBindValue(hour + 3600);
            if (!insertHour.exec()) {
                failed(insertHour.lastError(), problem);
                return rollBack();
            }
            if (insertHour.numRowsAffected() == 0) {
                ++count->held;
                continue;
            }
            ++count->stored;
            summedUp.insert(hour);
            continue;
        }
        if (values.time < hourlyCutoff) {
            ++count->tooOld;
            continue;
        }
        QSqlQuery &insert = values.time < rawCutoff ? insertOld : insertReading;
        insert.addBindValue(id);
        insert.addBindValue(values.time);
        for (int i = 0; i < int(std::size(valueColumns)); ++i)
            insert.addBindValue(bound(*field(values, i)));
        insert.addBindValue(bound(values.windDirection));
        if (&insert == &insertOld)
            insert.addBindValue(summedUp.contains(hourStart(values.time)) ? 1 : 0);
        if (!insert.exec()) {
            failed(insert.lastError(), problem);
            return rollBack();
        }
        if (insert.numRowsAffected() == 0) {
            ++count->held;
        } else if (&insert == &insertReading) {
            ++count->stored;
            touched.insert(hourStart(values.time));
            // The running client may have a reading of this time waiting.
            if (values.time >= now - importedMarkedSecs) {
                mark.addBindValue(id);
                mark.addBindValue(values.time);
                if (!mark.exec()) {
                    failed(mark.lastError(), problem);
                    return rollBack();
                }
            }
        }
    }
    if (stopped()) {
        *problem = QStringLiteral("stopped");
        return rollBack();
    }

    // Older readings go in as their hours' summaries, where the file has
    // nothing of those hours yet. One that came after its hour's summary in
    // this import goes into it, as a late reading goes into its hour: the
    // export writes such a reading beside its hour, and bringing it back
    // must keep it.
    const QString held
        = QStringLiteral("WHERE (beside = 0 AND EXISTS (SELECT 1 FROM hourly WHERE source = %1 "
                         "AND hour = %2)) "
                         "OR EXISTS (SELECT 1 FROM raw_hours WHERE source = %1 AND hour = %2)")
              .arg(id)
              .arg(hourStartOf(QStringLiteral("time")));
    const auto counted = [&](const QString &condition) -> std::optional<qint64> {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("SELECT count(*) FROM %1 %2").arg(oldReadings, condition))
            || !query.next()) {
            failed(query.lastError(), problem);
            return std::nullopt;
        }
        return query.value(0).toLongLong();
    };
    const std::optional<qint64> oldHeld = counted(held);
    const std::optional<qint64> oldAll = counted(QString());
    if (!oldHeld || !oldAll)
        return rollBack();
    count->held += *oldHeld;
    count->stored += *oldAll - *oldHeld;
    QStringList statements{
        QStringLiteral("DELETE FROM %1 %2").arg(oldReadings, held),
        QStringLiteral("INSERT INTO hourly (source, hour, reading_count, %1, wind_direction_mean) "
                       "%2 GROUP BY source, %3 ON CONFLICT (source, hour) DO UPDATE SET %4")
            .arg(summaryColumns(), summarised(QStringLiteral("WHERE true"), false, oldReadings),
                 hourStartOf(QStringLiteral("time")), mergedSummaryColumns()),
        QStringLiteral("DROP TABLE %1").arg(oldReadings)};
    // Each hour of readings stored is summed up with what it held before.
    for (const qint64 hour : std::as_const(touched))
        statements << summariseRawHours(
            QStringLiteral("WHERE source = %1 AND time >= %2 AND time < %3")
                .arg(id)
                .arg(hour)
                .arg(hour + 3600));
    if (!transaction.execAll(statements) || !transaction.commit()) {
        failed(transaction.lastError(), problem);
        return rollBack();
    }
    return true;
}
