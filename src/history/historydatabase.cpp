#include "historydatabase.h"

// Opening the file, its schema and its upgrades from older versions, and the
// sources' numbers. Writing and pruning are in historydatabasewriting.cpp,
// the questions in historydatabasequeries.cpp.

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
#include "history/sqlitemath.h"
#include "history/sqltransaction.h"

using namespace HistorySql;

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
    if (!SqliteMath::provide(db)) {
        lastFault = Fault::Lasting;
        *problem = QStringLiteral("SQLite has no math functions");
        return Opened::Failed;
    }
    QSqlQuery query(db);
    // A reader asks now and then, of pages the system keeps cached anyway:
    // a smaller cache of its own than SQLite's 2 MB for each connection.
    if (!writable && !query.exec(QStringLiteral("PRAGMA cache_size = -1024"))) {
        failed(query.lastError(), problem);
        return opened();
    }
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
    // Not part of the schema's version: older clients leave it alone.
    if (!query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (source INTEGER NOT NULL, "
                                   "time INTEGER NOT NULL, PRIMARY KEY (source, time)) "
                                   "WITHOUT ROWID")
                        .arg(importedRecently)))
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
            << hoursTable(QStringLiteral("hourly")) << rawHoursTable() << recordIndexes();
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
        if (version < 5)
            statements << recordIndexes();
        statements << QStringLiteral("UPDATE meta SET value = '%1' WHERE key = 'schema_version'")
                          .arg(schemaVersion);
    }
    SqlTransaction transaction(db);
    if (!transaction.begin() || !transaction.execAll(statements) || !transaction.commit())
        return failed(transaction.lastError(), problem);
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
