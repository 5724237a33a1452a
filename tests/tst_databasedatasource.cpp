#include <QtTest>

#include <QLabel>
#include <QProcess>
#include <QStatusBar>
#include <QTcpServer>

#include <memory>

#include <ecpglib.h>
#include <libpq-fe.h>

#include "app/mainwindow.h"
#include "database/databasedatasource.h"
#include "database/databaselivedata.h"
#include "database/dbmodule.h"
#include "datasource/abstractlivedata.h"
#include "mainwindowtester.h"
#include "outputcapture.h"
#include "settings/settings.h"
#include "testdatabase.h"
#include "testsupport.h"

namespace {
const QString utc = QStringLiteral("yyyy-MM-ddTHH:mm:ssZ");

const QString v2Row = QStringLiteral(
    "INSERT INTO station (code) VALUES ('TEST1'), ('OTHER');"
    "INSERT INTO live_data (station_id, download_timestamp, indoor_relative_humidity,"
    " indoor_temperature, relative_humidity, temperature, absolute_pressure,"
    " average_wind_speed, gust_wind_speed, wind_direction, dew_point, wind_chill,"
    " apparent_temperature) VALUES"
    " (1, '2026-12-15 14:05:09+00', 45, 21.5, 91, -3.25, 1013.5, 3.5, 11.25, 270, -6.5, -7.75, "
    "-8.5),"
    " (2, '2026-12-15 14:05:00+00', 50, 20, 60, 15, 1000, 1, 2, 90, 5, 6, 7);");
const QString v2Record
    = QStringLiteral("t=-3.25 rh=91 dp=-6.5 wc=-7.75 at=-8.5 p=1013.5 avg=3.5 gust=11.25 dir=270 "
                     "time=2026-12-15T14:05:09Z indoor=yes it=21.5 irh=45");

const QString v1Row = QStringLiteral(
    "INSERT INTO live_data (download_timestamp, indoor_relative_humidity, indoor_temperature,"
    " relative_humidity, temperature, absolute_pressure, average_wind_speed, gust_wind_speed,"
    " wind_direction, dew_point, wind_chill, apparent_temperature) VALUES"
    " ('2026-12-15 09:30:00+00', 40, 20.5, 80, 12.5, 1003.25, 2.5, 7.5, 'NNW', 9.25, 12, 11.5);");
const QString v1Record
    = QStringLiteral("t=12.5 rh=80 dp=9.25 wc=12 at=11.5 p=1003.25 avg=2.5 gust=7.5 dir=NNW "
                     "time=2026-12-15T09:30:00Z indoor=yes it=20.5 irh=40");

const QString emptyDatabaseRecord = QStringLiteral(
    "t=0 rh=0 dp=0 wc=0 at=0 p=0 avg=0 gust=0 dir=%1 time=%2 indoor=yes it=0 irh=0");

// Settings for a window on station TEST1 of db; the first run done.
void useStationOf(QSettings &store, const TestDatabase &db)
{
    store.setValue(QStringLiteral("SingleShot/first_run"), true);
    store.setValue(QStringLiteral("DataSource/type"), 0);
    store.setValue(QStringLiteral("DataSource/Database/name"), db.name);
    store.setValue(QStringLiteral("DataSource/Database/hostname"), db.host);
    store.setValue(QStringLiteral("DataSource/Database/port"), db.port);
    store.setValue(QStringLiteral("DataSource/Database/username"), db.user);
    store.setValue(QStringLiteral("DataSource/Database/station"), QStringLiteral("TEST1"));
}

// A port on 127.0.0.1 where nothing listens.
int closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}
} // namespace

// The database data source and its embedded-SQL module against the throw-away
// PostgreSQL server of the test run; each test makes its own database.
class DatabaseDataSourceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    // First: the module has never been connected in this process.
    void wrongPasswordLeavesItUnconnected();

    void target_data();
    void target();
    void versions_data();
    void versions();
    void unknownStation();
    void nullColumnIsReported();
    void failedStatementDoesNotBlockLaterQueries();
    void wrongPasswordAndClosedPort_data();
    void wrongPasswordAndClosedPort();
    void notifications();
    void dataConnectionKilled();
    void notificationConnectionKilled();
    void disconnectAfterFailedConnect();
    void hostileValues_data();
    void hostileValues();
    void serverRestarts();
    void windowShowsDatabaseReadings();
    void windowReportsFailedConnect();

private:
    std::unique_ptr<DatabaseDataSource> connectTo(TestDatabase &db,
                                                  const QString &station = QStringLiteral("TEST1"))
    {
        return std::make_unique<DatabaseDataSource>(db.name, db.host, db.port, db.user, db.password,
                                                    station, nullptr);
    }
    static void pump(DatabaseDataSource &source)
    {
        QMetaObject::invokeMethod(&source, "notification_pump");
    }
};

#define REQUIRE_DB(db) QVERIFY2((db).lastError().isEmpty(), qPrintable((db).lastError()))

void DatabaseDataSourceTest::initTestCase()
{
    initClientApplication();
    const QString problem = TestDatabase::serverProblem();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

// The not-connected module: the empty record, and no notifications.
void DatabaseDataSourceTest::wrongPasswordLeavesItUnconnected()
{
    TestDatabase db(QStringLiteral("tarnwick_unconnected"));
    REQUIRE_DB(db);
    QVERIFY(db.load(QStringLiteral("schema-v1.sql")));

    StderrCapture errors;
    DatabaseDataSource source(db.name, db.host, db.port, db.user, QStringLiteral("wrong"),
                              QStringLiteral("TEST1"), nullptr);
    QVERIFY(!source.isConnected());
    QCOMPARE(
        describeRecord(source.getLiveData(), utc),
        emptyDatabaseRecord.arg(QStringLiteral("   "), QStringLiteral("1970-01-01T00:00:00Z")));

    DebugCapture debug;
    QVERIFY(!db_live_data_available());
    QCOMPARE(debug.lines, QStringList{"Checking for live data"});
}

void DatabaseDataSourceTest::target_data()
{
    QTest::addColumn<bool>("withHost");
    QTest::newRow("database name alone") << false;
    QTest::newRow("with host and port") << true;
}

// Without a host name the target is the database name alone (libpq then finds
// the server through its environment); with one, name@host:port.
void DatabaseDataSourceTest::target()
{
    QFETCH(bool, withHost);
    TestDatabase db(QStringLiteral("tarnwick_target"));
    REQUIRE_DB(db);
    QVERIFY(db.load(QStringLiteral("schema-v1.sql")));

    DebugCapture debug;
    DatabaseDataSource source(db.name, withHost ? db.host : QString(), db.port, db.user,
                              db.password, QStringLiteral("TEST1"), nullptr);
    const QString target
        = withHost ? QStringLiteral("%1@%2:%3").arg(db.name, db.host).arg(db.port) : db.name;
    QCOMPARE(debug.lines.value(0),
             QStringLiteral("Connecting to target \"%1\" as user \"%2\"").arg(target, db.user));
    QVERIFY(source.isConnected());
    for (const QString &line : std::as_const(debug.lines))
        QVERIFY2(!line.contains(db.password), qPrintable(line));
}

void DatabaseDataSourceTest::versions_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("stationLookup");
    QTest::addColumn<QString>("load");
    QTest::addColumn<QString>("record");

    QTest::newRow("no db_info") << QStringLiteral("schema-v1.sql|") + v1Row << 1 << false
                                << "V1 data load" << v1Record;
    QTest::newRow("DB_VERSION 2") << QStringLiteral("schema-v2.sql|") + v2Row << 2 << true
                                  << "V2 data load for station id 1" << v2Record;
    // Version 0 takes the version-2 query, but without looking the station up.
    QTest::newRow("DB_VERSION 0")
        << QStringLiteral("schema-v2.sql|") + v2Row
               + QStringLiteral("UPDATE db_info SET v = '0';"
                                "INSERT INTO station (station_id, code) VALUES (0, 'ZERO');"
                                "UPDATE live_data SET station_id = 0 WHERE station_id = 2;")
        << 0 << false << "V2 data load for station id 0"
        << "t=15 rh=60 dp=5 wc=6 at=7 p=1000 avg=1 gust=2 dir=90 time=2026-12-15T14:05:00Z "
           "indoor=yes it=20 irh=50";
    QTest::newRow("db_info in two schemas")
        << QStringLiteral("schema-v1.sql|") + v1Row
               + QStringLiteral("CREATE SCHEMA a; CREATE SCHEMA b; CREATE TABLE a.db_info (k text, "
                                "v text); CREATE TABLE b.db_info (k text, v text);")
        << 1 << false << "V1 data load" << v1Record;
}

void DatabaseDataSourceTest::versions()
{
    QFETCH(QString, setup);
    QFETCH(int, version);
    QFETCH(bool, stationLookup);
    QFETCH(QString, load);
    QFETCH(QString, record);

    TestDatabase db(QStringLiteral("tarnwick_versions"));
    REQUIRE_DB(db);
    const QStringList parts = setup.split(u'|');
    QVERIFY2(db.load(parts[0]) && db.exec(parts[1]), qPrintable(db.lastError()));

    DebugCapture debug;
    auto source = connectTo(db);
    QVERIFY(source->isConnected());
    QVERIFY(debug.lines.contains(QStringLiteral("Database version: %1").arg(version)));
    QCOMPARE(debug.lines.contains(QStringLiteral("Getting station id...")), stationLookup);
    QCOMPARE(debug.lines.contains(QStringLiteral("V2+ DB: station TEST1")), stationLookup);

    debug.lines.clear();
    QCOMPARE(describeRecord(source->getLiveData(), utc), record);
    QCOMPARE(debug.lines, QStringList{load});
}

void DatabaseDataSourceTest::unknownStation()
{
    TestDatabase db(QStringLiteral("tarnwick_unknown_station"));
    REQUIRE_DB(db);
    QVERIFY(db.load(QStringLiteral("schema-v2.sql")) && db.exec(v2Row));

    auto source = connectTo(db, QStringLiteral("NOPE"));
    QSignalSpy errors(source.get(), &DatabaseDataSource::database_error);
    QVERIFY(source->isConnected());
    DebugCapture debug;
    QCOMPARE(describeRecord(source->getLiveData(), utc),
             emptyDatabaseRecord.arg(QStringLiteral("0"), QStringLiteral("1970-01-01T00:00:00Z")));
    QCOMPARE(debug.lines, QStringList{"V2 data load for station id 0"});
    QCOMPARE(errors.count(), 0);
}

// A NULL fetched without an indicator fails the statement (SQLSTATE 22002),
// with the error record dumped on standard error.
void DatabaseDataSourceTest::nullColumnIsReported()
{
    TestDatabase db(QStringLiteral("tarnwick_null"));
    REQUIRE_DB(db);
    QVERIFY(db.load(QStringLiteral("schema-v2.sql")) && db.exec(v2Row));
    QVERIFY(db.exec(QStringLiteral("UPDATE live_data SET dew_point = NULL WHERE station_id = 1")));

    auto source = connectTo(db);
    QSignalSpy errors(source.get(), &DatabaseDataSource::database_error);
    DebugCapture debug;
    StderrCapture stderrText;
    delete source->getLiveData();
    QCOMPARE(errors.count(), 1);
    QVERIFY2(
        errors.at(0).at(0).toString().startsWith(QLatin1String("null value without indicator")),
        qPrintable(errors.at(0).at(0).toString()));

    const QString dump = stderrText.text();
    const QRegularExpression format(
        QStringLiteral("^A database error has occurred\\.\\n"
                       "==== sqlca ====\\n"
                       "sqlcode: -213\\n"
                       "sqlerrm\\.sqlerrml: \\d+\\n"
                       "sqlerrm\\.sqlerrmc: null value without indicator[^\\n]*\\n"
                       "sqlerrd: -?\\d+ -?\\d+ -?\\d+ -?\\d+ -?\\d+ -?\\d+\\n"
                       "sqlwarn: -?\\d+ -?\\d+ -?\\d+ -?\\d+ -?\\d+ -?\\d+ -?\\d+ -?\\d+\\n"
                       "sqlstate: 22002\\n"
                       "===============\\n$"));
    QVERIFY2(format.match(dump).hasMatch(), qPrintable(dump));
}

// One failed statement must not leave the connection refusing every later one.
void DatabaseDataSourceTest::failedStatementDoesNotBlockLaterQueries()
{
    TestDatabase db(QStringLiteral("tarnwick_recovery"));
    REQUIRE_DB(db);
    QVERIFY(db.load(QStringLiteral("schema-v2.sql")) && db.exec(v2Row));
    auto source = connectTo(db);
    QSignalSpy errors(source.get(), &DatabaseDataSource::database_error);

    QVERIFY(db.exec(QStringLiteral("ALTER TABLE live_data RENAME TO live_data_away")));
    {
        StderrCapture quiet;
        delete source->getLiveData();
    }
    QCOMPARE(errors.count(), 1);
    QVERIFY(db.exec(QStringLiteral("ALTER TABLE live_data_away RENAME TO live_data")));

    QCOMPARE(describeRecord(source->getLiveData(), utc), v2Record);
    QCOMPARE(errors.count(), 1);
}

void DatabaseDataSourceTest::wrongPasswordAndClosedPort_data()
{
    QTest::addColumn<bool>("closed");
    QTest::newRow("wrong password") << false;
    QTest::newRow("closed port") << true;
}

// A refused login and an unreachable server both end in connection_failed
// while the source is built, and leave it unconnected; no output shows the
// password.
void DatabaseDataSourceTest::wrongPasswordAndClosedPort()
{
    QFETCH(bool, closed);
    TestDatabase db(QStringLiteral("tarnwick_refused"));
    REQUIRE_DB(db);
    const QString password = QStringLiteral("Wr0ng-S3cret");

    // The signals of the constructor reach no receiver; the slot behind them
    // still runs, and its effect (the stopped timer) is what remains.
    DebugCapture debug;
    StderrCapture errors;
    DatabaseDataSource source(db.name, QStringLiteral("127.0.0.1"), closed ? closedPort() : db.port,
                              db.user, password, QStringLiteral("TEST1"), nullptr);
    QVERIFY(!source.isConnected());
    auto *timer = source.findChild<QTimer *>();
    QVERIFY(timer && !timer->isActive());

    const QString dump = errors.text();
    QVERIFY2(dump.contains(QLatin1String("sqlstate: 08001")), qPrintable(dump));
    QVERIFY(!dump.contains(password));
    for (const QString &line : std::as_const(debug.lines))
        QVERIFY2(!line.contains(password), qPrintable(line));
}

void DatabaseDataSourceTest::notifications()
{
    TestDatabase db(QStringLiteral("tarnwick_notify"));
    REQUIRE_DB(db);
    QVERIFY(db.load(QStringLiteral("schema-v2.sql")) && db.exec(v2Row));
    QVERIFY(db.load(QStringLiteral("notify-trigger.sql")));
    auto source = connectTo(db);
    QVERIFY(source->isConnected());
    QTimer *timer = source->findChild<QTimer *>();
    QCOMPARE(timer->interval(), 1000);
    QVERIFY(timer->isActive());
    timer->stop(); // the test pumps by itself
    QSignalSpy refreshed(source.get(), &AbstractDataSource::liveDataRefreshed);

    // Nothing sent: nothing announced, no line of the source.
    {
        DebugCapture debug;
        pump(*source);
        QCOMPARE(refreshed.count(), 0);
        QCOMPARE(debug.lines, QStringList{"Checking for live data"});
    }

    // Another channel only (one the connection was made to listen to as well).
    {
        PGresult *listen
            = PQexec(ECPGget_PGconn("notification_connection"), "LISTEN other_channel");
        QCOMPARE(PQresultStatus(listen), PGRES_COMMAND_OK);
        PQclear(listen);
        DebugCapture debug;
        QVERIFY(db.exec(QStringLiteral("NOTIFY other_channel, 'x'")));
        QTRY_VERIFY(!debug.startingWith(QStringLiteral("Ignore:")).isEmpty()
                    || (pump(*source), false));
        QCOMPARE(refreshed.count(), 0);
        QVERIFY(
            debug.lines.contains(QStringLiteral("Received notification on channel other_channel")));
        QVERIFY(debug.lines.contains(QStringLiteral("Payload: x")));
    }

    // Three in one transaction: one announcement, three pairs of lines.
    {
        DebugCapture debug;
        QVERIFY(db.exec(QStringLiteral("BEGIN; NOTIFY live_data_updated, '1'; "
                                       "NOTIFY live_data_updated, '2'; "
                                       "NOTIFY live_data_updated, '3'; COMMIT;")));
        QTRY_VERIFY(refreshed.count() > 0 || (pump(*source), false));
        QCOMPARE(refreshed.count(), 1);
        QCOMPARE(
            debug.startingWith(QStringLiteral("Received notification on channel live_data_updated"))
                .size(),
            3);
        QCOMPARE(debug.startingWith(QStringLiteral("Payload:")),
                 (QStringList{"Payload: 1", "Payload: 2", "Payload: 3"}));
        QCOMPARE(debug.lines.count(QStringLiteral("Live data available")), 1);
    }

    // A change of live_data, through the trigger.
    QVERIFY(db.exec(QStringLiteral("UPDATE live_data SET temperature = 4.5 WHERE station_id = 1")));
    QTRY_VERIFY(refreshed.count() > 1 || (pump(*source), false));
    QVERIFY(describeRecord(source->getLiveData()).startsWith(QLatin1String("t=4.5 ")));
}

// The server ends the data connection: the next query finds it bad, resets
// it, and runs on the new connection.
void DatabaseDataSourceTest::dataConnectionKilled()
{
    TestDatabase db(QStringLiteral("tarnwick_data_killed"));
    REQUIRE_DB(db);
    QVERIFY(db.load(QStringLiteral("schema-v2.sql")) && db.exec(v2Row));
    auto source = connectTo(db);
    QSignalSpy errors(source.get(), &DatabaseDataSource::database_error);
    QCOMPARE(describeRecord(source->getLiveData(), utc), v2Record);

    QCOMPARE(db.terminateBackends(QStringLiteral("query NOT LIKE 'LISTEN%'")), 1);
    QVERIFY(db.exec(QStringLiteral("UPDATE live_data SET temperature = 8.5 WHERE station_id = 1")));

    DebugCapture debug;
    QVERIFY(describeRecord(source->getLiveData()).startsWith(QLatin1String("t=8.5 ")));
    QCOMPARE(debug.lines,
             (QStringList{
                 "V2 data load for station id 1",
                 "Primary database connection seems to have gone bad. Attempting reset.",
                 "Primary reconnect succeeded.",
             }));
    QCOMPARE(errors.count(), 0);
}

// The server ends the notification connection: a later check resets it and
// listens again, and the next notification arrives.
void DatabaseDataSourceTest::notificationConnectionKilled()
{
    TestDatabase db(QStringLiteral("tarnwick_listen_killed"));
    REQUIRE_DB(db);
    QVERIFY(db.load(QStringLiteral("schema-v2.sql")) && db.exec(v2Row));
    QVERIFY(db.load(QStringLiteral("notify-trigger.sql")));
    auto source = connectTo(db);
    source->findChild<QTimer *>()->stop();
    QSignalSpy refreshed(source.get(), &AbstractDataSource::liveDataRefreshed);

    QCOMPARE(db.terminateBackends(QStringLiteral("query LIKE 'LISTEN%'")), 1);
    DebugCapture debug;
    QTRY_VERIFY(debug.lines.contains(QStringLiteral("Secondary reconnect succeeded."))
                || (pump(*source), false));
    QVERIFY(debug.lines.contains(
        QStringLiteral("Secondary database connection seems to have gone bad. Attempting reset.")));
    QCOMPARE(db.value(QStringLiteral(
                 "SELECT count(*) FROM pg_stat_activity WHERE query LIKE 'LISTEN%'")),
             QStringLiteral("1"));

    QVERIFY(db.exec(QStringLiteral("UPDATE live_data SET temperature = 2.5 WHERE station_id = 1")));
    QTRY_VERIFY(refreshed.count() > 0 || (pump(*source), false));
}

// Destroying a source that never connected runs both disconnects; each fails,
// is dumped and classified (SQLSTATE 08003), and reaches database_error.
void DatabaseDataSourceTest::disconnectAfterFailedConnect()
{
    TestDatabase db(QStringLiteral("tarnwick_never"));
    REQUIRE_DB(db);
    std::unique_ptr<DatabaseDataSource> source;
    {
        DebugCapture quiet;
        StderrCapture connectErrors;
        source = std::make_unique<DatabaseDataSource>(db.name, QStringLiteral("127.0.0.1"),
                                                      closedPort(), db.user, db.password,
                                                      QStringLiteral("TEST1"), nullptr);
    }
    QVERIFY(!source->isConnected());
    QSignalSpy reported(source.get(), &DatabaseDataSource::database_error);

    DebugCapture debug;
    StderrCapture errors;
    source.reset();
    const QString dump = errors.text();
    QVERIFY2(dump.count(QLatin1String("sqlstate: 08003")) == 2, qPrintable(dump));
    QVERIFY(dump.contains(QLatin1String("connection \"data_connection\" does not exist")));
    QVERIFY(dump.contains(QLatin1String("connection \"notification_connection\" does not exist")));
    QCOMPARE(reported.count(), 2);
}

void DatabaseDataSourceTest::hostileValues_data()
{
    QTest::addColumn<QString>("schema");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("record"); // its start
    QTest::addColumn<QString>("error");  // empty: none

    // clang-format off
    QTest::newRow("NaN") << "v2" << "temperature = 'NaN'" << "t=nan rh=91 " << "";
    QTest::newRow("infinity") << "v2" << "temperature = '-Infinity', dew_point = 3.4e38"
        << "t=-inf rh=91 dp=3.4e+38 " << "";
    QTest::newRow("before 1970") << "v2" << "download_timestamp = '1960-01-01 00:00:00+00'"
        << "t=-3.25 " << "";
    QTest::newRow("year 3000") << "v2" << "download_timestamp = '3000-01-01 00:00:00+00'"
        << "t=0 rh=0 " << "integer out of range";
    QTest::newRow("long wind direction") << "v1" << "wind_direction = 'NORTH-NORTH-WEST'"
        << "t=12.5 rh=80 dp=9.25 wc=12 at=11.5 p=1003.25 avg=2.5 gust=7.5 dir=NOR " << "";
    QTest::newRow("NULL wind direction") << "v1" << "wind_direction = NULL"
        << "" << "null value without indicator";
    // clang-format on
}

// Values no station should store: shown as they are, or reported; never a crash.
void DatabaseDataSourceTest::hostileValues()
{
    QFETCH(QString, schema);
    QFETCH(QString, change);
    QFETCH(QString, record);
    QFETCH(QString, error);

    TestDatabase db(QStringLiteral("tarnwick_hostile"));
    REQUIRE_DB(db);
    const bool v1 = schema == QLatin1String("v1");
    QVERIFY(db.load(v1 ? QStringLiteral("schema-v1.sql") : QStringLiteral("schema-v2.sql")));
    QVERIFY(db.exec(v1 ? v1Row : v2Row));
    QVERIFY2(db.exec(QStringLiteral("UPDATE live_data SET ") + change), qPrintable(db.lastError()));

    auto source = connectTo(db);
    QSignalSpy errors(source.get(), &DatabaseDataSource::database_error);
    DebugCapture quiet;
    StderrCapture dump;
    const QString shown = describeRecord(source->getLiveData(), utc);
    QVERIFY2(shown.startsWith(record), qPrintable(shown));
    if (error.isEmpty()) {
        QCOMPARE(errors.count(), 0);
    } else {
        QCOMPARE(errors.count(), 1);
        QVERIFY2(errors.at(0).at(0).toString().contains(error),
                 qPrintable(errors.at(0).at(0).toString()));
    }
    if (change.startsWith(QLatin1String("download_timestamp = '1960")))
        QVERIFY(shown.contains(QLatin1String("time=1960-01-01T00:00:00Z")));
}

// The server restarts three times under a running source: each time both
// connections are reset, the source listens again and the next update
// arrives; no empty record is shown meanwhile.
void DatabaseDataSourceTest::serverRestarts()
{
    const QString version = qEnvironmentVariable("PGVERSION");
    QVERIFY2(!version.isEmpty(), "PGVERSION is not set: run the suite through scripts/test.sh");
    TestDatabase db(QStringLiteral("tarnwick_restarts"));
    REQUIRE_DB(db);
    QVERIFY(db.load(QStringLiteral("schema-v2.sql")) && db.exec(v2Row));
    QVERIFY(db.load(QStringLiteral("notify-trigger.sql")));

    auto source = connectTo(db);
    QVERIFY(source->isConnected());
    QStringList shown;
    connect(source.get(), &AbstractDataSource::liveDataRefreshed, this,
            [&] { shown << describeRecord(source->getLiveData()); });
    QSignalSpy errors(source.get(), &DatabaseDataSource::database_error);

    for (int restart = 1; restart <= 3; ++restart) {
        DebugCapture debug;
        QCOMPARE(QProcess::execute(QStringLiteral("pg_ctlcluster"),
                                   {version, QStringLiteral("regress"), QStringLiteral("restart")}),
                 0);
        QVERIFY(db.reconnect());
        QTRY_VERIFY_WITH_TIMEOUT(
            debug.lines.contains(QStringLiteral("Secondary reconnect succeeded.")), 15000);

        const QString temperature = QString::number(10 + restart);
        QVERIFY(db.exec(QStringLiteral("UPDATE live_data SET temperature = %1 WHERE station_id = 1")
                            .arg(temperature)));
        QTRY_VERIFY_WITH_TIMEOUT(
            !shown.isEmpty() && shown.last().startsWith("t=" + temperature + " "), 5000);
        QVERIFY(debug.lines.contains(QStringLiteral("Primary reconnect succeeded.")));
    }
    for (const QString &record : std::as_const(shown))
        QVERIFY2(!record.startsWith(QLatin1String("t=0 ")), qPrintable(record));
    QCOMPARE(errors.count(), 0);
}

// The whole road: settings in an INI file choose the database; the window
// shows the current row at once, and a stored update within about a second.
void DatabaseDataSourceTest::windowShowsDatabaseReadings()
{
    TestDatabase db(QStringLiteral("tarnwick_window"));
    REQUIRE_DB(db);
    QVERIFY(db.load(QStringLiteral("schema-v2.sql")) && db.exec(v2Row));
    QVERIFY(db.load(QStringLiteral("notify-trigger.sql")));

    QSettings store(useFreshIniStore(), QSettings::IniFormat);
    useStationOf(store, db);
    Settings::getInstance().setDatabasePassword(db.password);

    MainWindow window;
    MainWindowTester tester(window);
    const auto label = [&window](const char *name) {
        return window.findChild<QLabel *>(QLatin1String(name))->text();
    };
    // Before any notification, straight from the constructor.
    QCOMPARE(label("lblTemperature"), QStringLiteral("-3.3°C (21.5°C inside)"));
    QCOMPARE(label("lblRelativeHumidity"), QStringLiteral("91% (45% inside)"));
    QCOMPARE(label("lblWindDirection"), QStringLiteral("270"));
    QCOMPARE(window.windowTitle(), QStringLiteral("tarnwick - TEST1"));
    QVERIFY(tester.lateDataTimer()->isActive());

    QVERIFY(
        db.exec(QStringLiteral("UPDATE live_data SET temperature = 17.4, relative_humidity = 55 "
                               "WHERE station_id = 1")));
    QTRY_COMPARE_WITH_TIMEOUT(label("lblTemperature"), QStringLiteral("17.4°C (21.5°C inside)"),
                              1500);
    QCOMPARE(label("lblRelativeHumidity"), QStringLiteral("55% (45% inside)"));
    QCOMPARE(tester.trayIcon()->toolTip(),
             QStringLiteral("Temperature: 17.4°C (21.5°C inside)\nHumidity: 55.0% (45.0% inside)"));
}

// A source that cannot connect is dropped, and the window says so.
void DatabaseDataSourceTest::windowReportsFailedConnect()
{
    TestDatabase db(QStringLiteral("tarnwick_window_refused"));
    REQUIRE_DB(db);
    QSettings store(useFreshIniStore(), QSettings::IniFormat);
    useStationOf(store, db);
    Settings::getInstance().setDatabasePassword(QStringLiteral("wrong"));

    StderrCapture quiet;
    MainWindow window;
    MainWindowTester tester(window);
    QVERIFY(!tester.dataSource());
    QCOMPARE(tester.trayIcon()->toolTip(), QStringLiteral("Database connect failed"));
    QVERIFY(!tester.lateDataTimer()->isActive());
    // Offscreen there is no tray: the balloon reaches the status bar as well.
    QCOMPARE(window.statusBar()->currentMessage(),
             QStringLiteral("Error: Failed to connect to the database"));
    QCOMPARE(window.windowTitle(), QStringLiteral("tarnwick"));
}

QTEST_MAIN(DatabaseDataSourceTest)
#include "tst_databasedatasource.moc"
