#include <QtTest>

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

#include <memory>

#include <signal.h>

#include "app/mainwindow.h"
#include "database/databasedatasource.h"
#include "datasource/abstractlivedata.h"
#include "datasource/jsondatasource.h"
#include "mainwindowtester.h"
#include "modaldialogcatcher.h"
#include "outputcapture.h"
#include "settings/settings.h"
#include "stationfixtures.h"
#include "tcprelay.h"
#include "testdatabase.h"
#include "testsupport.h"

using namespace StationFixtures;

namespace {
// The server processes of the connections that others than the test hold on
// db, by process id.
QStringList clientBackends(TestDatabase &db, const QString &condition = QStringLiteral("true"))
{
    return db
        .value(QStringLiteral("SELECT coalesce(string_agg(pid::text, ',' ORDER BY pid), '') FROM "
                              "pg_stat_activity WHERE datname = '%1' AND pid <> pg_backend_pid() "
                              "AND (%2)")
                   .arg(db.name, condition))
        .split(u',', Qt::SkipEmptyParts);
}

// Stops a server process (as a debugger would) while it lives; always resumes it.
class StoppedBackend
{
public:
    explicit StoppedBackend(const QString &pid)
        : pid(pid.toInt())
    {
        stopped = this->pid > 0 && kill(this->pid, SIGSTOP) == 0;
    }
    ~StoppedBackend() { resume(); }
    void resume()
    {
        if (stopped)
            kill(pid, SIGCONT);
        stopped = false;
    }
    bool stopped = false;

private:
    const int pid;
};

// The longest pause of the GUI thread's event loop while it lives, seen by a
// 50 ms timer.
class EventLoopWatch
{
public:
    EventLoopWatch()
    {
        clock.start();
        tick.setInterval(50);
        QObject::connect(&tick, &QTimer::timeout, [this] {
            longest = std::max(longest, clock.elapsed() - last);
            last = clock.elapsed();
        });
        tick.start();
    }
    qint64 longestGapMs() const { return std::max(longest, clock.elapsed() - last); }

private:
    QElapsedTimer clock;
    QTimer tick;
    qint64 last = 0;
    qint64 longest = 0;
};

QString label(QWidget &window, const char *name)
{
    return window.findChild<QLabel *>(QLatin1String(name))->text();
}

template<typename T = QWidget> T *child(QWidget &parent, const char *name)
{
    T *found = parent.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}
} // namespace

// The database data source, whose connections live on a worker thread, and the
// window on it, against the throw-away PostgreSQL server of the test run; each
// test makes its own database.
class DatabaseDataSourceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void target_data();
    void target();
    void windowShowsDatabaseReadings();
    void failedReadsAreNoReadings_data();
    void failedReadsAreNoReadings();
    void connectFailures_data();
    void connectFailures();
    void serverLateAtStart();
    void stalledServerKeepsGuiResponsive();
    void notificationBurst();
    void serverRestarts();
    void rebuildThroughSettingsDialog_data();
    void rebuildThroughSettingsDialog();
    void rebuildWhileStalled();

private:
    static std::unique_ptr<DatabaseDataSource> connectTo(const TestDatabase &db)
    {
        return std::make_unique<DatabaseDataSource>(db.name, db.host, db.port, db.user, db.password,
                                                    QStringLiteral("TEST1"), nullptr);
    }
    // A window on station TEST1 of db, through host and port when given.
    static void useStation(const TestDatabase &db, const QString &host = {}, int port = 0,
                           const QString &password = {},
                           const QString &station = QStringLiteral("TEST1"))
    {
        QSettings store(useFreshIniStore(), QSettings::IniFormat);
        useStationOf(store, db, host, port, station);
        store.sync();
        Settings::getInstance().setDatabasePassword(password.isEmpty() ? db.password : password);
    }
};

void DatabaseDataSourceTest::initTestCase()
{
    initClientApplication();
    const QString problem = TestDatabase::serverProblem();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void DatabaseDataSourceTest::cleanup()
{
    // Each test leaves no worker behind.
    QVERIFY(DatabaseDataSource::finishWorkers(QDeadlineTimer(10000)));
}

void DatabaseDataSourceTest::target_data()
{
    QTest::addColumn<bool>("withHost");
    QTest::addColumn<QString>("user"); // empty: the test server's
    QTest::newRow("database name alone") << false << QString();
    QTest::newRow("with host and port") << true << QString();
    // Quoted verbatim, without escapes.
    QTest::newRow("quote in the user name") << true << R"(o"brien\x)";
}

// Without a host name the target is the database name alone (libpq then finds
// the server through its environment); with one, name@host:port. The password
// never shows.
void DatabaseDataSourceTest::target()
{
    QFETCH(bool, withHost);
    QFETCH(QString, user);
    TestDatabase db(QStringLiteral("tarnwick_target"));
    REQUIRE_DB(db);
    QVERIFY(db.load(QStringLiteral("schema-v1.sql")));

    DebugCapture debug;
    StderrCapture refusals;
    DatabaseDataSource source(db.name, withHost ? db.host : QString(), db.port,
                              user.isEmpty() ? db.user : user, db.password, QStringLiteral("TEST1"),
                              nullptr);
    QTRY_VERIFY(!debug.startingWith(QStringLiteral("Connecting to database")).isEmpty());
    const QString target
        = withHost ? QStringLiteral("%1@%2:%3").arg(db.name, db.host).arg(db.port) : db.name;
    QCOMPARE(debug.lines().value(0), QStringLiteral("Connecting to target \"%1\" as user \"%2\"")
                                         .arg(target, user.isEmpty() ? db.user : user));
    if (user.isEmpty())
        QTRY_VERIFY(source.isConnected());
    for (const QString &line : debug.lines())
        QVERIFY2(!line.contains(db.password), qPrintable(line));
}

// The whole road: settings in an INI file choose the database; the window
// appears before the database is reached, shows the current row as soon as it
// is read, and a stored update right after it is announced.
void DatabaseDataSourceTest::windowShowsDatabaseReadings()
{
    TestDatabase db(QStringLiteral("tarnwick_window"));
    REQUIRE_DB(db);
    QVERIFY(loadV2Station(db));
    useStation(db);

    MainWindow window;
    MainWindowTester tester(window);
    QCOMPARE(window.windowTitle(), QStringLiteral("tarnwick - TEST1"));
    QVERIFY(tester.lateDataTimer()->isActive());
    QTRY_COMPARE(label(window, "lblTemperature"), QStringLiteral("-3.3°C (21.5°C inside)"));
    QCOMPARE(label(window, "lblRelativeHumidity"), QStringLiteral("91% (45% inside)"));
    QCOMPARE(label(window, "lblWindDirection"), QStringLiteral("270"));
    QVERIFY(tester.dataSource()->isConnected());

    QVERIFY(
        db.exec(QStringLiteral("UPDATE live_data SET temperature = 17.4, relative_humidity = 55 "
                               "WHERE station_id = 1")));
    QTRY_COMPARE_WITH_TIMEOUT(label(window, "lblTemperature"),
                              QStringLiteral("17.4°C (21.5°C inside)"), 1500);
    QCOMPARE(label(window, "lblRelativeHumidity"), QStringLiteral("55% (45% inside)"));
    QCOMPARE(tester.trayIcon()->toolTip(),
             QStringLiteral("Temperature: 17.4°C (21.5°C inside)\nHumidity: 55.0% (45.0% inside)"));

    // A column the station left empty is missing, not a zero.
    QVERIFY(db.exec(QStringLiteral("UPDATE live_data SET dew_point = NULL WHERE station_id = 1")));
    QTRY_COMPARE(label(window, "lblDewPoint"), QStringLiteral("—"));
    QCOMPARE(label(window, "lblTemperature"), QStringLiteral("17.4°C (21.5°C inside)"));
}

void DatabaseDataSourceTest::failedReadsAreNoReadings_data()
{
    QTest::addColumn<QString>("station");
    QTest::addColumn<QString>("before"); // SQL run before the client starts
    QTest::addColumn<QString>("after");  // SQL run after its first reading; empty: none
    QTest::addColumn<QString>("notice"); // the start of the status bar's text
    QTest::addColumn<QString>("shown");  // lblTemperature afterwards

    QTest::newRow("missing table") << "TEST1"
                                   << "DROP TABLE live_data"
                                   << ""
                                   << "Database Error: relation \"live_data\" does not exist"
                                   << "0°C";
    QTest::newRow("unknown station")
        << "NOPE"
        << ""
        << "UPDATE live_data SET temperature = 1 WHERE station_id = 1"
        << "Database Error: Station \"NOPE\" was not found in the database"
        << "0°C";
    QTest::newRow("table gone after a reading")
        << "TEST1"
        << ""
        << "ALTER TABLE live_data RENAME TO gone; NOTIFY live_data_updated"
        << "Database Error: relation \"live_data\" does not exist"
        << "-3.3°C (21.5°C inside)";
}

// A read that fails, a station the database does not know: the window keeps
// what it showed (the last good reading, or the start), names the problem, and
// the late-data warning still comes.
void DatabaseDataSourceTest::failedReadsAreNoReadings()
{
    QFETCH(QString, station);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, notice);
    QFETCH(QString, shown);
    TestDatabase db(QStringLiteral("tarnwick_failed_reads"));
    REQUIRE_DB(db);
    QVERIFY(loadV2Station(db));
    QVERIFY(before.isEmpty() || db.exec(before));
    useStation(db, {}, 0, {}, station);

    DebugCapture quiet;
    StderrCapture dumps;
    MainWindow window;
    MainWindowTester tester(window);
    QSignalSpy refreshed(tester.dataSource(), &AbstractDataSource::liveDataRefreshed);
    QTRY_VERIFY(tester.dataSource()->isConnected());
    if (!after.isEmpty()) {
        if (station == QLatin1String("TEST1"))
            QTRY_COMPARE(refreshed.count(), 1);
        QVERIFY2(db.exec(after), qPrintable(db.lastError()));
        // The notification that follows has been read and has led to a second read.
        QTRY_VERIFY(quiet.startingWith(QStringLiteral("V2 data load")).size() >= 2);
    }
    QTRY_VERIFY2(window.statusBar()->currentMessage().startsWith(notice),
                 qPrintable(window.statusBar()->currentMessage()));
    QCOMPARE(refreshed.count(), station == QLatin1String("TEST1") && !after.isEmpty() ? 1 : 0);
    QCOMPARE(label(window, "lblTemperature"), shown);
    if (refreshed.count() == 0)
        QCOMPARE(label(window, "lblTimestamp"), QStringLiteral("No Data"));

    for (int tick = 0; tick < 60; ++tick)
        QMetaObject::invokeMethod(&window, "ld_timeout");
    QCOMPARE(window.statusBar()->currentMessage(),
             QStringLiteral("Live data is late: Live data has not been refreshed in over 1 "
                            "minutes. Check data update service."));
    QCOMPARE(label(window, "lblTemperature"), shown);
}

void DatabaseDataSourceTest::connectFailures_data()
{
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("notice"); // a regular expression

    QTest::newRow("wrong password")
        << false
        << "^Error: Failed to connect to the database: password authentication failed for user "
           "\"[^\"]+\"$";
    QTest::newRow("closed port")
        << true << "^Error: Failed to connect to the database: Connection refused$";
}

// A refused login and an unreachable server: one notice that says which, then
// attempts again and again without another notice; the source stays, shows
// nothing made up, and no output shows the password.
void DatabaseDataSourceTest::connectFailures()
{
    QFETCH(bool, closed);
    QFETCH(QString, notice);
    TestDatabase db(QStringLiteral("tarnwick_refused"));
    REQUIRE_DB(db);
    QVERIFY(loadV2Station(db));
    const QString password = QStringLiteral("Wr0ng-S3cret");
    TcpRelay nothing(quint16(db.port));
    useStation(db, QStringLiteral("127.0.0.1"), closed ? nothing.port() : db.port,
               closed ? db.password : password);

    DebugCapture debug;
    StderrCapture errors;
    MainWindow window;
    MainWindowTester tester(window);
    QVERIFY(tester.dataSource());
    QSignalSpy failed(tester.dataSource(), SIGNAL(connection_failed(QString)));
    // Offscreen there is no tray: the balloon reaches the status bar as well.
    QTRY_VERIFY(!window.statusBar()->currentMessage().isEmpty());
    QVERIFY2(QRegularExpression(notice).match(window.statusBar()->currentMessage()).hasMatch(),
             qPrintable(window.statusBar()->currentMessage()));
    QCOMPARE(tester.trayIcon()->toolTip(), QStringLiteral("Database connect failed"));
    QVERIFY(!tester.lateDataTimer()->isActive());
    QCOMPARE(window.windowTitle(), QStringLiteral("tarnwick - TEST1"));

    // The second attempt, two seconds on, fails without a second notice.
    QTRY_VERIFY_WITH_TIMEOUT(
        !debug.startingWith(QStringLiteral("Connecting again in 4 s")).isEmpty(), 10000);
    QCOMPARE(debug.startingWith(QStringLiteral("Connecting to target")).size(), 2);
    QCOMPARE(failed.count(), 1);
    QVERIFY(!tester.dataSource()->isConnected());
    QCOMPARE(label(window, "lblTemperature"), QStringLiteral("0°C"));

    QVERIFY(!errors.text().contains(password));
    for (const QString &line : debug.lines())
        QVERIFY2(!line.contains(password), qPrintable(line));
}

// No server when the client starts (a laptop before its network is up), one
// five seconds later: the readings come without anything done by the user,
// after one notice.
void DatabaseDataSourceTest::serverLateAtStart()
{
    TestDatabase db(QStringLiteral("tarnwick_late_server"));
    REQUIRE_DB(db);
    QVERIFY(loadV2Station(db));
    TcpRelay server(quint16(db.port));
    useStation(db, QStringLiteral("127.0.0.1"), server.port());
    QTimer::singleShot(5000, &server, [&server] { server.relay(); });

    DebugCapture quiet;
    StderrCapture dumps;
    MainWindow window;
    MainWindowTester tester(window);
    QSignalSpy failed(tester.dataSource(), SIGNAL(connection_failed(QString)));
    QTRY_COMPARE_WITH_TIMEOUT(label(window, "lblTemperature"),
                              QStringLiteral("-3.3°C (21.5°C inside)"), 15000);
    QCOMPARE(failed.count(), 1);
    QVERIFY(tester.dataSource()->isConnected());
    QVERIFY(tester.lateDataTimer()->isActive());
    QCOMPARE(tester.trayIcon()->toolTip(),
             QStringLiteral("Temperature: -3.3°C (21.5°C inside)\nHumidity: 91.0% (45.0% inside)"));
}

// The server stops answering the query connection in the middle of a read:
// the GUI thread goes on, and the reading arrives once the server does.
void DatabaseDataSourceTest::stalledServerKeepsGuiResponsive()
{
    TestDatabase db(QStringLiteral("tarnwick_stalled"));
    REQUIRE_DB(db);
    QVERIFY(loadV2Station(db));
    auto source = connectTo(db);
    QSignalSpy refreshed(source.get(), &AbstractDataSource::liveDataRefreshed);
    QVERIFY(refreshed.wait(10000));

    const QStringList queries = clientBackends(db, QStringLiteral("query NOT LIKE 'LISTEN%'"));
    QCOMPARE(queries.size(), 1);
    StoppedBackend stalled(queries.first());
    QVERIFY(stalled.stopped);
    QVERIFY(db.exec(QStringLiteral("UPDATE live_data SET temperature = 6.5 WHERE station_id = 1")));

    EventLoopWatch watch;
    QTest::qWait(5000);
    QVERIFY2(watch.longestGapMs() < 200, qPrintable(QString::number(watch.longestGapMs())));
    QCOMPARE(refreshed.count(), 1); // the read waits on the stopped server

    stalled.resume();
    QVERIFY(refreshed.wait(10000));
    QVERIFY(describeRecord(source->getLiveData()).startsWith(QLatin1String("t=6.5 ")));
}

// A thousand notifications in a row, each its own transaction: the window
// follows and ends on the last reading.
void DatabaseDataSourceTest::notificationBurst()
{
    TestDatabase db(QStringLiteral("tarnwick_burst"));
    REQUIRE_DB(db);
    QVERIFY(loadV2Station(db));
    useStation(db);
    MainWindow window;
    MainWindowTester tester(window);
    QTRY_COMPARE(label(window, "lblTemperature"), QStringLiteral("-3.3°C (21.5°C inside)"));
    QSignalSpy refreshed(tester.dataSource(), &AbstractDataSource::liveDataRefreshed);

    DebugCapture quiet;
    for (int i = 1; i <= 1000; ++i)
        QVERIFY(db.exec(QStringLiteral("NOTIFY live_data_updated, '%1'").arg(i)));
    QVERIFY(db.exec(QStringLiteral("UPDATE live_data SET temperature = 9.5 WHERE station_id = 1")));
    QTRY_COMPARE(label(window, "lblTemperature"), QStringLiteral("9.5°C (21.5°C inside)"));
    QVERIFY(refreshed.count() >= 1 && refreshed.count() <= 1001);
    QVERIFY(tester.dataSource()->isConnected());
}

// The server restarts three times under a running source: each time it
// connects again, listens again and the next update arrives; no empty record
// is shown meanwhile.
void DatabaseDataSourceTest::serverRestarts()
{
    const QString version = qEnvironmentVariable("PGVERSION");
    QVERIFY2(!version.isEmpty(), "PGVERSION is not set: run the suite through scripts/test.sh");
    TestDatabase db(QStringLiteral("tarnwick_restarts"));
    REQUIRE_DB(db);
    QVERIFY(loadV2Station(db));

    auto source = connectTo(db);
    QStringList shown;
    connect(source.get(), &AbstractDataSource::liveDataRefreshed, this,
            [&] { shown << describeRecord(source->getLiveData()); });
    QSignalSpy errors(source.get(), &DatabaseDataSource::database_error);
    QTRY_COMPARE(shown.size(), 1);

    for (int restart = 1; restart <= 3; ++restart) {
        DebugCapture quiet;
        StderrCapture dumps;
        QCOMPARE(QProcess::execute(QStringLiteral("pg_ctlcluster"),
                                   {version, QStringLiteral("regress"), QStringLiteral("restart")}),
                 0);
        QVERIFY(db.reconnect());
        // Listening again, by a reset or a new connection.
        QTRY_COMPARE_WITH_TIMEOUT(clientBackends(db, QStringLiteral("query LIKE 'LISTEN%'")).size(),
                                  1, 15000);

        const QString temperature = QString::number(10 + restart);
        QVERIFY(db.exec(QStringLiteral("UPDATE live_data SET temperature = %1 WHERE station_id = 1")
                            .arg(temperature)));
        QTRY_VERIFY_WITH_TIMEOUT(shown.last().startsWith("t=" + temperature + " "), 10000);
    }
    for (const QString &record : std::as_const(shown))
        QVERIFY2(!record.startsWith(QLatin1String("t=0 ")), qPrintable(record));
    QCOMPARE(errors.count(), 0);
}

void DatabaseDataSourceTest::rebuildThroughSettingsDialog_data()
{
    QTest::addColumn<QString>("change"); // "", "database" or "web"
    QTest::newRow("database, unchanged") << "";
    QTest::newRow("another database") << "database";
    QTest::newRow("web interface") << "web";
}

// An accepted settings dialog builds a new source: the old connections close,
// and the new source reads its own station.
void DatabaseDataSourceTest::rebuildThroughSettingsDialog()
{
    QFETCH(QString, change);
    TestDatabase db(QStringLiteral("tarnwick_rebuild"));
    TestDatabase other(QStringLiteral("tarnwick_rebuild_other"));
    REQUIRE_DB(db);
    REQUIRE_DB(other);
    QVERIFY(loadV2Station(db) && loadV2Station(other));
    QVERIFY(
        other.exec(QStringLiteral("UPDATE live_data SET temperature = 30 WHERE station_id = 1")));
    useStation(db);

    MainWindow window;
    MainWindowTester tester(window);
    QTRY_COMPARE(label(window, "lblTemperature"), QStringLiteral("-3.3°C (21.5°C inside)"));
    const QStringList before = clientBackends(db);
    QCOMPARE(before.size(), 2);

    ModalDialogCatcher accepter([&](QDialog *dialog) {
        if (change == QLatin1String("database")) {
            child<QLineEdit>(*dialog, "databaseLineEdit")->setText(other.name);
        } else if (change == QLatin1String("web")) {
            QTest::mouseClick(child(*dialog, "rbWebInterface"), Qt::LeftButton);
            child<QLineEdit>(*dialog, "UrlLineEdit")
                ->setText(QStringLiteral("http://127.0.0.1:9/"));
        }
        child<QDialogButtonBox>(*dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
    });
    DebugCapture quiet;
    StderrCapture dumps;
    window.findChild<QAction *>(QStringLiteral("actionSettings"))->trigger();
    QCOMPARE(accepter.count("SettingsDialog"), 1);

    if (change.isEmpty()) {
        // Two new connections to the same database, the old two gone.
        QTRY_VERIFY(clientBackends(db).size() == 2 && clientBackends(db) != before);
        for (const QString &pid : clientBackends(db))
            QVERIFY(!before.contains(pid));
        QVERIFY(qobject_cast<DatabaseDataSource *>(tester.dataSource()));
        QTRY_VERIFY(tester.dataSource()->isConnected());
    } else if (change == QLatin1String("database")) {
        QTRY_VERIFY(clientBackends(db).isEmpty());
        QTRY_COMPARE(label(window, "lblTemperature"), QStringLiteral("30.0°C (21.5°C inside)"));
        QCOMPARE(clientBackends(other).size(), 2);
    } else {
        QTRY_VERIFY(clientBackends(db).isEmpty());
        QVERIFY(qobject_cast<JsonDataSource *>(tester.dataSource()));
        QCOMPARE(window.windowTitle(), QStringLiteral("tarnwick - TEST1"));
    }
}

// Settings accepted again and again while the source's read waits on a
// stopped server: the window never waits, the stuck source is let go, and the
// last one reads the station on connections of its own.
void DatabaseDataSourceTest::rebuildWhileStalled()
{
    TestDatabase db(QStringLiteral("tarnwick_rebuild_stalled"));
    REQUIRE_DB(db);
    QVERIFY(loadV2Station(db));
    useStation(db);
    MainWindow window;
    MainWindowTester tester(window);
    QTRY_COMPARE(label(window, "lblTemperature"), QStringLiteral("-3.3°C (21.5°C inside)"));

    const QStringList queries = clientBackends(db, QStringLiteral("query NOT LIKE 'LISTEN%'"));
    QCOMPARE(queries.size(), 1);
    StoppedBackend stalled(queries.first());
    QVERIFY(stalled.stopped);
    QVERIFY(db.exec(QStringLiteral("UPDATE live_data SET temperature = 6.5 WHERE station_id = 1")));
    // The notification reaches the worker, whose read then waits on the stopped server.
    QTest::qWait(300);

    DebugCapture quiet;
    StderrCapture dumps;
    EventLoopWatch watch;
    for (int rebuild = 0; rebuild < 5; ++rebuild) {
        ModalDialogCatcher accepter([](QDialog *dialog) {
            child<QDialogButtonBox>(*dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        });
        window.findChild<QAction *>(QStringLiteral("actionSettings"))->trigger();
        QCOMPARE(accepter.count("SettingsDialog"), 1);
    }
    QTRY_COMPARE(label(window, "lblTemperature"), QStringLiteral("6.5°C (21.5°C inside)"));
    QVERIFY2(watch.longestGapMs() < 200, qPrintable(QString::number(watch.longestGapMs())));
    // Only the last source's two connections remain.
    QTRY_COMPARE(clientBackends(db, QStringLiteral("pid <> %1").arg(queries.first())).size(), 2);
    stalled.resume();
    QTRY_COMPARE(clientBackends(db).size(), 2);
}

QTEST_MAIN(DatabaseDataSourceTest)
#include "tst_databasedatasource.moc"
