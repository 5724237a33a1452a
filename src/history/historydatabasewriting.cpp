#include "historydatabase.h"

// Writing readings with their hours' summaries, and pruning what is too old.

#include <QDateTime>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "history/historysql.h"
#include "history/sqltransaction.h"

using namespace HistorySql;

bool HistoryDatabase::store(const QString &source, const HistoryReading &reading, QString *problem)
{
    return store({Entry(source, reading)}, problem);
}

bool HistoryDatabase::store(const QList<Entry> &entries, QString *problem, qint64 *commit)
{
    lastFault = Fault::None;
    SqlTransaction transaction(QSqlDatabase::database(name, false));
    const auto rollBack = [&] { return rolledBack(transaction); };
    if (!transaction.begin())
        return failed(transaction.lastError(), problem);
    QSqlQuery insert(QSqlDatabase::database(name, false));
    // A reading seen again keeps the first of its time, but takes the place
    // of a row of its time that an import brought in meanwhile: what the
    // station said is kept.
    insert.prepare(QStringLiteral("INSERT INTO readings (source, time, %1, wind_direction) "
                                  "VALUES (?, ?, %2, ?) ON CONFLICT (source, time) DO UPDATE "
                                  "SET %3, wind_direction = excluded.wind_direction WHERE EXISTS "
                                  "(SELECT 1 FROM %4 WHERE source = excluded.source AND time = "
                                  "excluded.time)")
                       .arg(columnList(QStringLiteral("%1")),
                            QStringList(std::size(valueColumns), QStringLiteral("?"))
                                .join(QStringLiteral(", ")),
                            columnList(QStringLiteral("%1 = excluded.%1")), importedRecently));
    QSqlQuery unmark(QSqlDatabase::database(name, false));
    unmark.prepare(
        QStringLiteral("DELETE FROM %1 WHERE source = ? AND time = ?").arg(importedRecently));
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
        unmark.addBindValue(id);
        unmark.addBindValue(entry.second.time);
        if (!unmark.exec()) {
            failed(unmark.lastError(), problem);
            return rollBack();
        }
        touched.insert({id, hourStart(entry.second.time)});
    }
    // Each hour's summary is kept with its readings, so that long stretches
    // and extremes are read from hours rather than from every reading.
    QSqlQuery summary(QSqlDatabase::database(name, false));
    summary.prepare(summariseRawHours(
        QStringLiteral("WHERE source = :source AND time >= :hour AND time < :hour + 3600")));
    for (const auto &[id, hour] : std::as_const(touched)) {
        summary.bindValue(QStringLiteral(":source"), id);
        summary.bindValue(QStringLiteral(":hour"), hour);
        if (!summary.exec()) {
            failed(summary.lastError(), problem);
            return rollBack();
        }
    }
    QSqlQuery counter(QSqlDatabase::database(name, false));
    if (!counter.exec(QStringLiteral("INSERT INTO meta (key, value) VALUES ('commits', 1) "
                                     "ON CONFLICT (key) DO UPDATE SET value = value + 1"))
        || !counter.exec(QStringLiteral("SELECT value FROM meta WHERE key = 'commits'"))
        || !counter.next()) {
        failed(counter.lastError(), problem);
        return rollBack();
    }
    const qint64 number = counter.value(0).toLongLong();
    counter.finish();
    if (!transaction.commit()) {
        failed(transaction.lastError(), problem);
        return rollBack();
    }
    if (commit)
        *commit = number;
    return true;
}

bool HistoryDatabase::rolledBack(SqlTransaction &transaction)
{
    transaction.rollBack();
    // Numbers of sources made in the transaction are gone with it.
    sources.clear();
    return false;
}

bool HistoryDatabase::prune(qint64 now, QString *problem)
{
    lastFault = Fault::None;
    QSqlDatabase db = QSqlDatabase::database(name, false);
    // Whole hours only, so that no hour is summed up from a part of its readings.
    const qint64 rawCutoff = hourStart(now - rawDays * 86400);
    const qint64 hourlyCutoff
        = QDateTime::fromSecsSinceEpoch(now).addYears(-hourlyYears).toSecsSinceEpoch();
    const QStringList statements{
        // A reading that came late for an hour summed up already goes into it.
        // The hour's wind comes from the mean of its directions as vectors.
        QStringLiteral("INSERT INTO hourly (source, hour, reading_count, %1, wind_direction_mean) "
                       "%2 GROUP BY source, %4 "
                       "ON CONFLICT (source, hour) DO UPDATE SET %3")
            .arg(summaryColumns(), summarised(QStringLiteral("WHERE time < %1").arg(rawCutoff)),
                 mergedSummaryColumns(), hourStartOf(QStringLiteral("time"))),
        QStringLiteral("DELETE FROM readings WHERE time < %1").arg(rawCutoff),
        QStringLiteral("DELETE FROM %1 WHERE time < %2")
            .arg(importedRecently)
            .arg(now - 2 * importedMarkedSecs),
        QStringLiteral("DELETE FROM raw_hours WHERE hour < %1").arg(rawCutoff),
        QStringLiteral("DELETE FROM hourly WHERE hour < %1").arg(hourlyCutoff)};
    SqlTransaction transaction(db);
    if (!transaction.begin() || !transaction.execAll(statements) || !transaction.commit())
        return failed(transaction.lastError(), problem);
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
