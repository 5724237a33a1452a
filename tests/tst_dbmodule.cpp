#include <QtTest>

#include <QTcpServer>

#include <ecpglib.h>
#include <libpq-fe.h>

#include "database/databasedatasource.h"
#include "database/databaselivedata.h"
#include "database/dbmodule.h"
#include "database/dbsignaladapter.h"
#include "outputcapture.h"
#include "stationfixtures.h"
#include "testdatabase.h"
#include "testsupport.h"

using namespace StationFixtures;

namespace {
// A port on 127.0.0.1 where nothing listens.
int closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

QString target(const TestDatabase &db, const QString &host, int port)
{
    return QStringLiteral("%1@%2:%3").arg(db.name, host).arg(port);
}

// The module driven straight from the test's thread, as the database worker
// drives it from its own: the adapter registered, connected while it lives.
class ModuleConnection
{
public:
    explicit ModuleConnection(const TestDatabase &db,
                              const QString &station = QStringLiteral("TEST1"),
                              const QString &password = {}, int port = 0)
        : errors(&adapter, &DBSignalAdapter::database_error)
    {
        db_set_signal_adapter(&adapter);
        connected
            = db_connect(target(db, db.host, port ? port : db.port).toLocal8Bit().constData(),
                         db.user.toLocal8Bit().constData(),
                         (password.isEmpty() ? db.password : password).toLocal8Bit().constData(),
                         station.toLocal8Bit().constData());
    }
    ~ModuleConnection()
    {
        StderrCapture quiet;
        db_close_connections();
        db_set_signal_adapter(nullptr);
        db_set_socket_watcher(nullptr, nullptr);
    }

    // The current row, read now.
    static QString record(const QString &timeFormat = utc)
    {
        return describeRecord(new DatabaseLiveData(db_get_live_data()), timeFormat);
    }

    DBSignalAdapter adapter{nullptr};
    QSignalSpy errors;
    bool connected = false;
};

// What the module tells its socket watcher, as "data 7", "notification -1" and
// the like, from the moment it lives.
class SocketLog
{
public:
    SocketLog() { db_set_socket_watcher(&SocketLog::note, this); }
    ~SocketLog() { db_set_socket_watcher(nullptr, nullptr); }

    // What was told since the last call.
    QStringList take() { return std::exchange(entries, {}); }
    static QString entry(db_socket_role role, int socket)
    {
        static const char *const names[] = {"data", "notification", "probe"};
        return QStringLiteral("%1 %2").arg(QLatin1String(names[role])).arg(socket);
    }

private:
    static void note(void *log, db_socket_role role, int socket)
    {
        static_cast<SocketLog *>(log)->entries << entry(role, socket);
    }
    QStringList entries;
};

// A socket's own number, as PQsocket() gives it.
int socketOf(const char *connection)
{
    return PQsocket(ECPGget_PGconn(connection));
}
} // namespace

// The embedded-SQL module against the throw-away PostgreSQL server of the test
// run; each test makes its own database, and no database worker runs meanwhile.
class DbModuleTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    // First: the module has never been connected in this process.
    void wrongPasswordLeavesItUnconnected();

    void versions_data();
    void versions();
    void unknownStation();
    void failedQueryIsReported();
    void failedStatementDoesNotBlockLaterQueries();
    void readsHoldNoTransaction();
    void notifications();
    void dataConnectionKilled();
    void notificationConnectionKilled();
    void socketsAreAnnounced();
    void lostServerIsNoticed();
    void disconnectClosesOnlyWhatIsOpen();
    void errorWithoutAdapter();
    void connectProblem_data();
    void connectProblem();
    void hostileValues_data();
    void hostileValues();

private:
    static void pumpUntil(const std::function<bool()> &done);
};

void DbModuleTest::initTestCase()
{
    initClientApplication();
    const QString problem = TestDatabase::serverProblem();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void DbModuleTest::init()
{
    // The module is one per process: no worker may use it alongside the test.
    QVERIFY(DatabaseDataSource::finishWorkers(QDeadlineTimer(10000)));
}

// Lets the notification connection take in what arrived until done() holds.
void DbModuleTest::pumpUntil(const std::function<bool()> &done)
{
    QTRY_VERIFY(done() || (db_live_data_available(), false));
}

// The not-connected module: the empty record, and no notifications.
void DbModuleTest::wrongPasswordLeavesItUnconnected()
{
    TestDatabase db(QStringLiteral("tarnwick_unconnected"));
    REQUIRE_DB(db);
    QVERIFY(db.load(QStringLiteral("schema-v1.sql")));

    StderrCapture errors;
    ModuleConnection module(db, QStringLiteral("TEST1"), QStringLiteral("wrong"));
    QVERIFY(!module.connected);
    QCOMPARE(
        ModuleConnection::record(),
        emptyDatabaseRecord.arg(QStringLiteral("   "), QStringLiteral("1970-01-01T00:00:00Z")));

    DebugCapture debug;
    QVERIFY(!db_live_data_available());
    QCOMPARE(debug.lines(), QStringList{"Checking for live data"});
}

void DbModuleTest::versions_data()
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

void DbModuleTest::versions()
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
    ModuleConnection module(db);
    QVERIFY(module.connected);
    QVERIFY(debug.lines().contains(QStringLiteral("Database version: %1").arg(version)));
    QCOMPARE(debug.lines().contains(QStringLiteral("Getting station id...")), stationLookup);
    QCOMPARE(debug.lines().contains(QStringLiteral("V2+ DB: station TEST1")), stationLookup);

    debug.clear();
    QCOMPARE(ModuleConnection::record(), record);
    QCOMPARE(debug.lines(), QStringList{load});
    QCOMPARE(db_last_load_result(), DB_LOAD_OK);
    QVERIFY(db_station_found());
}

void DbModuleTest::unknownStation()
{
    TestDatabase db(QStringLiteral("tarnwick_unknown_station"));
    REQUIRE_DB(db);
    QVERIFY(db.load(QStringLiteral("schema-v2.sql")) && db.exec(v2Row));

    ModuleConnection module(db, QStringLiteral("NOPE"));
    QVERIFY(module.connected);
    DebugCapture debug;
    QCOMPARE(ModuleConnection::record(),
             emptyDatabaseRecord.arg(QStringLiteral("0"), QStringLiteral("1970-01-01T00:00:00Z")));
    QCOMPARE(debug.lines(), QStringList{"V2 data load for station id 0"});
    QCOMPARE(module.errors.count(), 0);
    // No row, and a station the database does not know: not a reading.
    QCOMPARE(db_last_load_result(), DB_LOAD_NO_ROW);
    QVERIFY(!db_station_found());
}

// A failed query is no reading; its error record is dumped on standard error.
void DbModuleTest::failedQueryIsReported()
{
    TestDatabase db(QStringLiteral("tarnwick_failed_query"));
    REQUIRE_DB(db);
    QVERIFY(db.load(QStringLiteral("schema-v2.sql")) && db.exec(v2Row));

    ModuleConnection module(db);
    QVERIFY(db.exec(QStringLiteral("ALTER TABLE live_data RENAME TO gone")));
    DebugCapture debug;
    StderrCapture stderrText;
    db_get_live_data();
    QCOMPARE(db_last_load_result(), DB_LOAD_FAILED);
    QCOMPARE(module.errors.count(), 1);
    const QString message = module.errors.at(0).at(0).toString();
    QVERIFY2(message.startsWith(QLatin1String("relation \"live_data\" does not exist")),
             qPrintable(message));

    // The dump goes through the database's debug output, none straight to standard error.
    QCOMPARE(stderrText.text(), QString());
    const QStringList dumped = debug.lines();
    const int start = dumped.indexOf(QStringLiteral("A database error has occurred."));
    QVERIFY(start >= 0);
    const QString dump = dumped.mid(start, 9).join(QLatin1Char('\n')) + QLatin1Char('\n');
    const QRegularExpression format(
        QStringLiteral("^A database error has occurred\\.\\n"
                       "==== sqlca ====\\n"
                       "sqlcode: -400\\n"
                       "sqlerrm\\.sqlerrml: \\d+\\n"
                       "sqlerrm\\.sqlerrmc: relation \"live_data\" does not exist[^\\n]*\\n"
                       "sqlerrd: -?\\d+ -?\\d+ -?\\d+ -?\\d+ -?\\d+ -?\\d+\\n"
                       "sqlwarn: -?\\d+ -?\\d+ -?\\d+ -?\\d+ -?\\d+ -?\\d+ -?\\d+ -?\\d+\\n"
                       "sqlstate: 42P01\\n"
                       "===============\\n$"));
    QVERIFY2(format.match(dump).hasMatch(), qPrintable(dump));
}

// One failed statement must not leave the connection refusing every later one.
void DbModuleTest::failedStatementDoesNotBlockLaterQueries()
{
    TestDatabase db(QStringLiteral("tarnwick_recovery"));
    REQUIRE_DB(db);
    QVERIFY(db.load(QStringLiteral("schema-v2.sql")) && db.exec(v2Row));
    ModuleConnection module(db);

    QVERIFY(db.exec(QStringLiteral("ALTER TABLE live_data RENAME TO live_data_away")));
    {
        StderrCapture quiet;
        db_get_live_data();
    }
    QCOMPARE(module.errors.count(), 1);
    QVERIFY(db.exec(QStringLiteral("ALTER TABLE live_data_away RENAME TO live_data")));

    QCOMPARE(ModuleConnection::record(), v2Record);
    QCOMPARE(module.errors.count(), 1);
}

// Between reads the client holds no transaction, so no lock: the station's
// maintainer can change the table while it runs.
void DbModuleTest::readsHoldNoTransaction()
{
    TestDatabase db(QStringLiteral("tarnwick_no_transaction"));
    REQUIRE_DB(db);
    QVERIFY(loadV2Station(db));
    ModuleConnection module(db);
    QCOMPARE(ModuleConnection::record(), v2Record);

    QCOMPARE(db.value(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = '%1' "
                                     "AND pid <> pg_backend_pid()")
                          .arg(db.name)),
             QStringLiteral("2"));
    QCOMPARE(db.value(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = '%1' "
                                     "AND state <> 'idle'")
                          .arg(db.name)),
             QStringLiteral("1")); // the test's own query
    QVERIFY2(db.exec(QStringLiteral("SET lock_timeout = '2s'; "
                                    "ALTER TABLE live_data ADD COLUMN uv_index real")),
             qPrintable(db.lastError()));
    QCOMPARE(ModuleConnection::record(), v2Record);
}

void DbModuleTest::notifications()
{
    TestDatabase db(QStringLiteral("tarnwick_notify"));
    REQUIRE_DB(db);
    QVERIFY(loadV2Station(db));
    ModuleConnection module(db);
    QVERIFY(module.connected);

    // Nothing sent: nothing announced, no line but the first.
    {
        DebugCapture debug;
        QVERIFY(!db_live_data_available());
        QCOMPARE(debug.lines(), QStringList{"Checking for live data"});
    }

    // Another channel only (one the connection was made to listen to as well).
    {
        PGresult *listen = PQexec(ECPGget_PGconn(db_connection_name(DB_NOTIFICATION_SOCKET)),
                                  "LISTEN other_channel");
        QCOMPARE(PQresultStatus(listen), PGRES_COMMAND_OK);
        PQclear(listen);
        DebugCapture debug;
        QVERIFY(db.exec(QStringLiteral("NOTIFY other_channel, 'x'")));
        bool available = false;
        QTRY_VERIFY(!debug.startingWith(QStringLiteral("Ignore:")).isEmpty()
                    || (available |= db_live_data_available(), false));
        QVERIFY(!available);
        QVERIFY(debug.lines().contains(
            QStringLiteral("Received notification on channel other_channel")));
        QVERIFY(debug.lines().contains(QStringLiteral("Payload: x")));
    }

    // Three in one transaction: one true, three pairs of lines.
    {
        DebugCapture debug;
        QVERIFY(db.exec(QStringLiteral("BEGIN; NOTIFY live_data_updated, '1'; "
                                       "NOTIFY live_data_updated, '2'; "
                                       "NOTIFY live_data_updated, '3'; COMMIT;")));
        int announced = 0;
        QTRY_VERIFY(debug.startingWith(QStringLiteral("Payload:")).size() == 3
                    || (announced += db_live_data_available(), false));
        QCOMPARE(announced, 1);
        QCOMPARE(
            debug.startingWith(QStringLiteral("Received notification on channel live_data_updated"))
                .size(),
            3);
        QCOMPARE(debug.startingWith(QStringLiteral("Payload:")),
                 (QStringList{"Payload: 1", "Payload: 2", "Payload: 3"}));
    }

    // A change of live_data, through the trigger.
    QVERIFY(db.exec(QStringLiteral("UPDATE live_data SET temperature = 4.5 WHERE station_id = 1")));
    bool available = false;
    QTRY_VERIFY(available || (available = db_live_data_available()));
    QVERIFY(ModuleConnection::record(QString()).startsWith(QLatin1String("t=4.5 ")));
}

// The server ends the data connection: the next query finds it bad, resets
// it, and runs on the new connection.
void DbModuleTest::dataConnectionKilled()
{
    TestDatabase db(QStringLiteral("tarnwick_data_killed"));
    REQUIRE_DB(db);
    QVERIFY(db.load(QStringLiteral("schema-v2.sql")) && db.exec(v2Row));
    ModuleConnection module(db);
    QCOMPARE(ModuleConnection::record(), v2Record);

    QCOMPARE(db.terminateBackends(QStringLiteral("query NOT LIKE 'LISTEN%'")), 1);
    QVERIFY(db.exec(QStringLiteral("UPDATE live_data SET temperature = 8.5 WHERE station_id = 1")));

    DebugCapture debug;
    QVERIFY(ModuleConnection::record(QString()).startsWith(QLatin1String("t=8.5 ")));
    QCOMPARE(debug.lines(),
             (QStringList{
                 "V2 data load for station id 1",
                 "Primary database connection seems to have gone bad. Attempting reset.",
                 "Primary reconnect succeeded.",
             }));
    QCOMPARE(module.errors.count(), 0);
    QVERIFY(!db_connection_lost());
}

// The server ends the notification connection: a later check resets it and
// listens again, and the next notification arrives.
void DbModuleTest::notificationConnectionKilled()
{
    TestDatabase db(QStringLiteral("tarnwick_listen_killed"));
    REQUIRE_DB(db);
    QVERIFY(loadV2Station(db));
    ModuleConnection module(db);
    const int socketBefore = db_notification_socket();
    QVERIFY(socketBefore >= 0);

    QCOMPARE(db.terminateBackends(QStringLiteral("query LIKE 'LISTEN%'")), 1);
    DebugCapture debug;
    pumpUntil(
        [&] { return debug.lines().contains(QStringLiteral("Secondary reconnect succeeded.")); });
    QVERIFY(debug.lines().contains(
        QStringLiteral("Secondary database connection seems to have gone bad. Attempting reset.")));
    QCOMPARE(db.value(QStringLiteral(
                 "SELECT count(*) FROM pg_stat_activity WHERE query LIKE 'LISTEN%'")),
             QStringLiteral("1"));
    QVERIFY(db_notification_socket() >= 0);
    QVERIFY(!db_connection_lost());

    QVERIFY(db.exec(QStringLiteral("UPDATE live_data SET temperature = 2.5 WHERE station_id = 1")));
    bool available = false;
    QTRY_VERIFY(available || (available = db_live_data_available()));
}

// A reset that cannot reach the server marks the connections lost, so the
// worker connects anew instead of trying resets for ever; nothing more runs on
// them meanwhile, so nothing more is reported.
void DbModuleTest::lostServerIsNoticed()
{
    TestDatabase db(QStringLiteral("tarnwick_lost"));
    REQUIRE_DB(db);
    QVERIFY(loadV2Station(db));
    ModuleConnection module(db);
    SocketLog sockets;

    QVERIFY(TestDatabase::stopServer());
    const auto restart = qScopeGuard([&db] {
        QVERIFY(TestDatabase::startServer());
        QVERIFY(db.reconnect());
    });
    DebugCapture debug;
    StderrCapture dumps;
    pumpUntil([] { return db_connection_lost(); });
    QVERIFY(debug.lines().contains(
        QStringLiteral("ERROR: Failed to reestablish secondary database connection.")));
    QCOMPARE(db_notification_socket(), -1);
    QCOMPARE(sockets.take(), QStringList{SocketLog::entry(DB_NOTIFICATION_SOCKET, -1)});

    debug.clear();
    QVERIFY(!db_live_data_available());
    db_get_live_data();
    QCOMPARE(db_last_load_result(), DB_LOAD_FAILED);
    QCOMPARE(debug.lines(),
             (QStringList{"Checking for live data", "V2 data load for station id 1"}));
    QCOMPARE(dumps.text(), QString());
    QCOMPARE(module.errors.count(), 0);

    db_close_connections();
    QVERIFY(!ECPGget_PGconn(db_connection_name(DB_DATA_SOCKET))
            && !ECPGget_PGconn(db_connection_name(DB_NOTIFICATION_SOCKET)));
    QVERIFY(!db_connection_lost());
}

// Disconnecting closes what is open, quietly; connections that were never
// opened (a failed connect) are left alone rather than complained about.
void DbModuleTest::disconnectClosesOnlyWhatIsOpen()
{
    TestDatabase db(QStringLiteral("tarnwick_never"));
    REQUIRE_DB(db);
    QVERIFY(loadV2Station(db));
    DBSignalAdapter adapter(nullptr);
    QSignalSpy reported(&adapter, &DBSignalAdapter::connection_does_not_exist);
    db_set_signal_adapter(&adapter);
    const auto unregister = qScopeGuard([] { db_set_signal_adapter(nullptr); });
    {
        DebugCapture quiet;
        StderrCapture connectErrors;
        QVERIFY(!db_connect(target(db, QStringLiteral("127.0.0.1"), closedPort()).toLatin1(),
                            db.user.toLatin1(), db.password.toLatin1(), "TEST1"));
    }
    {
        StderrCapture errors;
        db_disconnect();
        QCOMPARE(errors.text(), QString());
    }

    QVERIFY(db_connect(target(db, db.host, db.port).toLatin1(), db.user.toLatin1(),
                       db.password.toLatin1(), "TEST1"));
    QCOMPARE(db.clientBackends().size(), 2);
    SocketLog sockets;
    StderrCapture errors;
    db_disconnect();
    QCOMPARE(errors.text(), QString());
    QCOMPARE(sockets.take(), (QStringList{SocketLog::entry(DB_DATA_SOCKET, -1),
                                          SocketLog::entry(DB_NOTIFICATION_SOCKET, -1)}));
    QTRY_COMPARE(db.clientBackends().size(), 0);
    QCOMPARE(reported.count(), 0);
}

// With no adapter registered an error is dumped, and the client goes on.
void DbModuleTest::errorWithoutAdapter()
{
    TestDatabase db(QStringLiteral("tarnwick_no_adapter"));
    REQUIRE_DB(db);
    db_set_signal_adapter(nullptr);
    DebugCapture debug;
    StderrCapture errors;
    QVERIFY(!db_connect(target(db, QStringLiteral("127.0.0.1"), closedPort()).toLatin1(),
                        db.user.toLatin1(), db.password.toLatin1(), "TEST1"));
    QVERIFY2(debug.lines().contains(QLatin1String("sqlstate: 08001")),
             qPrintable(debug.lines().join(QLatin1Char('\n'))));
    QCOMPARE(errors.text(), QString());
    db_close_connections();
}

// Every socket the module opens is announced before anything more is sent on
// it, so that its owner can cut a call that waits on it; every socket it gives
// up is announced as gone.
void DbModuleTest::socketsAreAnnounced()
{
    TestDatabase db(QStringLiteral("tarnwick_sockets"));
    REQUIRE_DB(db);
    QVERIFY(loadV2Station(db));
    SocketLog sockets;
    std::optional<ModuleConnection> module(db);
    QVERIFY(module->connected);
    QCOMPARE(
        sockets.take(),
        (QStringList{SocketLog::entry(DB_DATA_SOCKET, socketOf(db_connection_name(DB_DATA_SOCKET))),
                     SocketLog::entry(DB_NOTIFICATION_SOCKET, db_notification_socket())}));

    DebugCapture quiet;
    QCOMPARE(ModuleConnection::record(), v2Record);
    QVERIFY(!db_live_data_available());
    QCOMPARE(sockets.take(), QStringList());

    // Each reset: the connection's new socket.
    QCOMPARE(db.terminateBackends(QStringLiteral("query NOT LIKE 'LISTEN%'")), 1);
    QCOMPARE(ModuleConnection::record(), v2Record);
    QCOMPARE(sockets.take(), QStringList{SocketLog::entry(
                                 DB_DATA_SOCKET, socketOf(db_connection_name(DB_DATA_SOCKET)))});
    QCOMPARE(db.terminateBackends(QStringLiteral("query LIKE 'LISTEN%'")), 1);
    pumpUntil(
        [&] { return quiet.lines().contains(QStringLiteral("Secondary reconnect succeeded.")); });
    QCOMPARE(sockets.take(),
             QStringList{SocketLog::entry(DB_NOTIFICATION_SOCKET, db_notification_socket())});

    // The probe's, while it connects, and its end.
    QVERIFY(db_connect_problem("127.0.0.1", db.port, db.name.toLatin1(), db.user.toLatin1(),
                               db.password.toLatin1(), 5)
                .empty());
    const QStringList probe = sockets.take();
    QCOMPARE(probe.size(), 2);
    QVERIFY2(probe[0].startsWith(QLatin1String("probe ")) && probe[0] != QLatin1String("probe -1"),
             qPrintable(probe.join(u',')));
    QCOMPARE(probe[1], SocketLog::entry(DB_PROBE_SOCKET, -1));

    module.reset();
    QCOMPARE(sockets.take(), (QStringList{SocketLog::entry(DB_DATA_SOCKET, -1),
                                          SocketLog::entry(DB_NOTIFICATION_SOCKET, -1)}));
}

void DbModuleTest::connectProblem_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("problem"); // a regular expression

    QTest::newRow("connects") << QString() << false << "^$";
    QTest::newRow("wrong password")
        << "Wr0ng-S3cret" << false << "^password authentication failed for user \"[^\"]+\"$";
    QTest::newRow("closed port") << QString() << true << "^Connection refused$";
}

// Why a connect fails, in words that tell a refused password from a server
// that is not there; never the password.
void DbModuleTest::connectProblem()
{
    QFETCH(QString, password);
    QFETCH(bool, closed);
    QFETCH(QString, problem);
    TestDatabase db(QStringLiteral("tarnwick_problem"));
    REQUIRE_DB(db);

    const QString found = QString::fromStdString(db_connect_problem(
        "127.0.0.1", closed ? closedPort() : db.port, db.name.toLatin1(), db.user.toLatin1(),
        (password.isEmpty() ? db.password : password).toLatin1(), 5));
    QVERIFY2(QRegularExpression(problem).match(found).hasMatch(), qPrintable(found));
    QVERIFY(password.isEmpty() || !found.contains(password));
}

void DbModuleTest::hostileValues_data()
{
    QTest::addColumn<QString>("schema");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("record"); // its start
    QTest::addColumn<QString>("time");   // in UTC, or "invalid"; empty: not looked at
    QTest::addColumn<QString>("error");  // empty: none

    // clang-format off
    QTest::newRow("NaN") << "v2" << "temperature = 'NaN'" << "t=nan rh=91 " << "" << "";
    QTest::newRow("infinity") << "v2" << "temperature = '-Infinity', dew_point = 3.4e38"
        << "t=-inf rh=91 dp=3.4e+38 " << "" << "";
    // Any time PostgreSQL holds is a reading time; one that is no moment is missing.
    QTest::newRow("before 1970") << "v2" << "download_timestamp = '1960-01-01 00:00:00+00'"
        << "t=-3.25 " << "1960-01-01T00:00:00Z" << "";
    QTest::newRow("1970") << "v2" << "download_timestamp = '1970-01-01 00:00:00+00'"
        << "t=-3.25 " << "1970-01-01T00:00:00Z" << "";
    QTest::newRow("past 32 bits") << "v2" << "download_timestamp = '2038-01-19 03:14:08+00'"
        << "t=-3.25 " << "2038-01-19T03:14:08Z" << "";
    QTest::newRow("2100") << "v2" << "download_timestamp = '2100-01-01 00:00:00+00'"
        << "t=-3.25 " << "2100-01-01T00:00:00Z" << "";
    QTest::newRow("2100, version 1") << "v1" << "download_timestamp = '2100-01-01 00:00:00+00'"
        << "t=12.5 " << "2100-01-01T00:00:00Z" << "";
    // A clock shows the second a reading is in: 12:59:59.6 is not yet 13:00.
    QTest::newRow("fraction of a second") << "v2"
        << "download_timestamp = '2026-12-16 12:59:59.6+00'" << "t=-3.25 " << "2026-12-16T12:59:59Z"
        << "";
    QTest::newRow("fraction of a second, version 1") << "v1"
        << "download_timestamp = '2026-12-16 12:59:59.6+00'" << "t=12.5 " << "2026-12-16T12:59:59Z"
        << "";
    QTest::newRow("fraction before 1970") << "v2" << "download_timestamp = '1969-12-31 23:59:59.6+00'"
        << "t=-3.25 " << "1969-12-31T23:59:59Z" << "";
    QTest::newRow("infinity") << "v2" << "download_timestamp = 'infinity'"
        << "t=-3.25 " << "invalid" << "";
    QTest::newRow("-infinity") << "v2" << "download_timestamp = '-infinity'"
        << "t=-3.25 " << "invalid" << "";
    QTest::newRow("infinity, version 1") << "v1" << "download_timestamp = 'infinity'"
        << "t=12.5 " << "invalid" << "";
    QTest::newRow("long wind direction") << "v1" << "wind_direction = 'NORTH-NORTH-WEST'"
        << "t=12.5 rh=80 dp=9.25 wc=12 at=11.5 p=1003.25 avg=2.5 gust=7.5 dir=NOR " << "" << "";
    // Three characters, whatever their bytes in UTF-8.
    QTest::newRow("long wind direction, not ASCII") << "v1" << "wind_direction = 'SÜDSÜDWEST'"
        << "t=12.5 rh=80 dp=9.25 wc=12 at=11.5 p=1003.25 avg=2.5 gust=7.5 dir=SÜD " << "" << "";
    // Only what the client shows comes over the network, however long.
    QTest::newRow("ten million characters of wind direction") << "v1"
        << "wind_direction = repeat('W', 10000000)"
        << "t=12.5 rh=80 dp=9.25 wc=12 at=11.5 p=1003.25 avg=2.5 gust=7.5 dir=WWW " << "" << "";
    // A NULL is a value the station did not give: missing, not an error.
    QTest::newRow("NULL wind direction") << "v1" << "wind_direction = NULL"
        << "t=12.5 rh=80 dp=9.25 wc=12 at=11.5 p=1003.25 avg=2.5 gust=7.5 dir= " << "" << "";
    QTest::newRow("NULL numbers") << "v2" << "temperature = NULL, relative_humidity = NULL"
        << "t=nan rh=-2147483648 dp=-6.5 " << "" << "";
    QTest::newRow("NULL wind direction, version 2") << "v2" << "wind_direction = NULL"
        << "t=-3.25 rh=91 dp=-6.5 wc=-7.75 at=-8.5 p=1013.5 avg=3.5 gust=11.25 dir= " << ""
        << "";
    // clang-format on
}

// Values no station should store: read as they are, or reported; never a crash.
void DbModuleTest::hostileValues()
{
    QFETCH(QString, schema);
    QFETCH(QString, change);
    QFETCH(QString, record);
    QFETCH(QString, time);
    QFETCH(QString, error);

    TestDatabase db(QStringLiteral("tarnwick_hostile"));
    REQUIRE_DB(db);
    const bool v1 = schema == QLatin1String("v1");
    QVERIFY(db.load(v1 ? QStringLiteral("schema-v1.sql") : QStringLiteral("schema-v2.sql")));
    QVERIFY(db.exec(v1 ? v1Row : v2Row));
    QVERIFY2(db.exec(QStringLiteral("UPDATE live_data SET ") + change), qPrintable(db.lastError()));

    ModuleConnection module(db);
    DebugCapture quiet;
    StderrCapture dump;
    const QString shown = ModuleConnection::record();
    QVERIFY2(shown.startsWith(record), qPrintable(shown));
    if (error.isEmpty()) {
        QCOMPARE(module.errors.count(), 0);
    } else {
        QCOMPARE(module.errors.count(), 1);
        const QString message = module.errors.at(0).at(0).toString();
        QVERIFY2(message.contains(error), qPrintable(message));
    }
    QCOMPARE(db_last_load_result(), error.isEmpty() ? DB_LOAD_OK : DB_LOAD_FAILED);
    if (!time.isEmpty())
        QVERIFY2(shown.contains(QStringLiteral(" time=%1 ").arg(time)), qPrintable(shown));
}

QTEST_MAIN(DbModuleTest)
#include "tst_dbmodule.moc"
