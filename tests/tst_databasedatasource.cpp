#include <QtTest>

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStatusBar>

#include <cmath>
#include <memory>
#include <optional>

#include <libpq-fe.h>

#include "app/mainwindow.h"
#include "database/databasedatasource.h"
#include "database/databaseworker.h"
#include "datasource/abstractlivedata.h"
#include "datasource/jsondatasource.h"
#include "mainwindowtester.h"
#include "modaldialogcatcher.h"
#include "outputcapture.h"
#include "settings/settings.h"
#include "stationfixtures.h"
#include "tcprelay.h"
#include "hostprocess.h"
#include "testclock.h"
#include "testdatabase.h"
#include "testsupport.h"

using namespace StationFixtures;

// The windows here build their sources with the database code this test links,
// never with a second copy from the module's file.
Q_IMPORT_PLUGIN(DatabaseSourcePlugin)

namespace {
// Stops a server process (as a debugger would) while it lives; always resumes it.
class StoppedBackend
{
public:
    explicit StoppedBackend(const QString &pid)
        : pid(pid.toInt())
    {
        stopped = HostProcess::stop(this->pid);
    }
    ~StoppedBackend() { resume(); }
    void resume()
    {
        if (stopped)
            HostProcess::resume(pid);
        stopped = false;
    }
    bool stopped = false;

private:
    const int pid;
};

// The longest pause the GUI thread may take while the worker waits on a stopped
// server for seconds: a busy machine may hold it up for a while, but a window
// that waited for the server would stand still for the whole stall.
constexpr qint64 maxGuiGapMs = 1000;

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

// Accepts the settings dialog with its database field set to name.
void acceptDatabaseName(MainWindow &window, const QString &name)
{
    ModalDialogCatcher accepter([&name](QDialog *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("databaseLineEdit"))->setText(name);
        dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))
            ->button(QDialogButtonBox::Ok)
            ->click();
    });
    window.findChild<QAction *>(QStringLiteral("actionSettings"))->trigger();
    // The dialog opens once the action's handling is done.
    QTRY_COMPARE(accepter.count("SettingsDialog"), 1);
}

QString label(QWidget &window, const char *name)
{
    return window.findChild<QLabel *>(QLatin1String(name))->text();
}

// The first value a query gives on db's copy at the hot standby of the test
// run (or, once promoted, the server it became); empty when it fails.
QString onStandby(const TestDatabase &db, int port, const QString &sql)
{
    const QByteArray options = QStringLiteral("host=127.0.0.1 port=%1 dbname=%2 user=%3")
                                   .arg(port)
                                   .arg(db.name, db.user)
                                   .toUtf8();
    pg_conn *connection = PQconnectdb(options.constData());
    QString value;
    if (PQstatus(connection) == CONNECTION_OK) {
        PGresult *result = PQexec(connection, sql.toUtf8().constData());
        if (PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) > 0)
            value = QString::fromUtf8(PQgetvalue(result, 0, 0));
        PQclear(result);
    }
    PQfinish(connection);
    return value;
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
    void replaceWhileBlocked_data();
    void replaceWhileBlocked();
    void updateRightAfterListenerEnds_data();
    void updateRightAfterListenerEnds();
    void outages_data();
    void outages();
    void serverBackWithinAPause();
    void reconnectWithoutReading();
    void startStateAfterOtherSource_data();
    void startStateAfterOtherSource();
    void readingTimes_data();
    void readingTimes();
    void repeatedFailuresNotifyOnce_data();
    void repeatedFailuresNotifyOnce();
    void impossibleValues_data();
    void impossibleValues();
    void textInAnotherEncoding_data();
    void textInAnotherEncoding();
    void standbyEndsRefusedListener();
    void standbyRefusesListen();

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

    RunningClient running;
    MainWindow &window = running.window;
    MainWindowTester tester(window);
    // Built once the password is known: at once where it is kept for the run
    // (no keyring), a turn later from a credential store (Windows').
    QTRY_VERIFY(tester.dataSource());
    // Once the source is built, after the keyring's answer (which Windows'
    // credential store gives a turn of the event loop later).
    QTRY_COMPARE(window.windowTitle(), QStringLiteral("tarnwick - TEST1"));
    QVERIFY(tester.lateDataTimer()->isActive());
    QTRY_COMPARE(label(window, "lblTemperature"), QStringLiteral("-3.3°C (21.5°C inside)"));
    QCOMPARE(label(window, "lblRelativeHumidity"), QStringLiteral("91% (45% inside)"));
    // Degrees with their compass point, in the window and the tool tip.
    QCOMPARE(label(window, "lblWindDirection"), QStringLiteral("270° W"));
    QVERIFY2(tester.toolTip().contains(QStringLiteral(" from 270° W")),
             qPrintable(tester.toolTip()));
    QVERIFY(tester.dataSource()->isConnected());

    QVERIFY(
        db.exec(QStringLiteral("UPDATE live_data SET temperature = 17.4, relative_humidity = 55 "
                               "WHERE station_id = 1")));
    QTRY_COMPARE(label(window, "lblTemperature"), QStringLiteral("17.4°C (21.5°C inside)"));
    QCOMPARE(label(window, "lblRelativeHumidity"), QStringLiteral("55% (45% inside)"));
    QCOMPARE(tester.toolTip().section(u'\n', 0, 1),
             QStringLiteral("Temperature: 17.4°C (21.5°C inside)\nHumidity: 55% (45% inside)"));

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
                                   << "—";
    QTest::newRow("unknown station")
        << "NOPE"
        << ""
        << "UPDATE live_data SET temperature = 1 WHERE station_id = 1"
        << "Database Error: Station \"NOPE\" was not found in the database"
        << "—";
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
    TestClock clock;
    RunningClient running;
    MainWindow &window = running.window;
    MainWindowTester tester(window);
    QTRY_VERIFY(tester.dataSource());
    QSignalSpy refreshed(tester.dataSource(), &AbstractDataSource::liveDataRefreshed);
    QTRY_VERIFY(tester.dataSource() && tester.dataSource()->isConnected());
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
        QCOMPARE(label(window, "lblTimestamp"), QStringLiteral("No data"));

    clock.advance(60 * 1000);
    QMetaObject::invokeMethod(&window, "ld_timeout");
    QCOMPARE(window.statusBar()->currentMessage(),
             QStringLiteral("Live data is late: ") + lateDataNotice(1));
    QCOMPARE(label(window, "lblTemperature"), shown);
}

void DatabaseDataSourceTest::connectFailures_data()
{
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("notice"); // a regular expression

    QTest::newRow("wrong password")
        << false
        << "^Error: Failed to connect to the database at 127\\.0\\.0\\.1:\\d+: password "
           "authentication failed for user \"[^\"]+\"$";
    QTest::newRow("closed port")
        << true
        << "^Error: Failed to connect to the database at 127\\.0\\.0\\.1:\\d+: Connection refused$";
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
    RunningClient running;
    MainWindow &window = running.window;
    MainWindowTester tester(window);
    QTRY_VERIFY(tester.dataSource());
    QVERIFY(tester.dataSource());
    QSignalSpy failed(tester.dataSource(), SIGNAL(connection_failed(QString)));
    // Offscreen there is no tray: the balloon reaches the status bar as well.
    QTRY_VERIFY(!window.statusBar()->currentMessage().isEmpty());
    QVERIFY2(QRegularExpression(notice).match(window.statusBar()->currentMessage()).hasMatch(),
             qPrintable(window.statusBar()->currentMessage()));
    // The tool tip says so, with the newest reason.
    QCOMPARE(tester.toolTip(), QStringLiteral("Database connect failed\n")
                                   + window.statusBar()->currentMessage().mid(7));
    QVERIFY(!tester.lateDataTimer()->isActive());
    QTRY_COMPARE(window.windowTitle(), QStringLiteral("tarnwick - TEST1"));

    // The second attempt, two seconds on, fails without a second notice.
    QTRY_VERIFY_WITH_TIMEOUT(
        !debug.startingWith(QStringLiteral("Connecting again in 4 s")).isEmpty(), 10000);
    QCOMPARE(debug.startingWith(QStringLiteral("Connecting to target")).size(), 2);
    QCOMPARE(failed.count(), 1);
    QVERIFY(!tester.dataSource()->isConnected());
    QCOMPARE(label(window, "lblTemperature"), QStringLiteral("—"));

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
    RunningClient running;
    MainWindow &window = running.window;
    MainWindowTester tester(window);
    QTRY_VERIFY(tester.dataSource());
    QSignalSpy failed(tester.dataSource(), SIGNAL(connection_failed(QString)));
    QTRY_COMPARE_WITH_TIMEOUT(label(window, "lblTemperature"),
                              QStringLiteral("-3.3°C (21.5°C inside)"), 15000);
    QCOMPARE(failed.count(), 1);
    QVERIFY(tester.dataSource()->isConnected());
    QVERIFY(tester.lateDataTimer()->isActive());
    QCOMPARE(tester.toolTip().section(u'\n', 0, 1),
             QStringLiteral("Temperature: -3.3°C (21.5°C inside)\nHumidity: 91% (45% inside)"));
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

    const QStringList queries = db.clientBackends(QStringLiteral("query NOT LIKE 'LISTEN%'"));
    QCOMPARE(queries.size(), 1);
    StoppedBackend stalled(queries.first());
    QVERIFY(stalled.stopped);
    QVERIFY(db.exec(QStringLiteral("UPDATE live_data SET temperature = 6.5 WHERE station_id = 1")));

    EventLoopWatch watch;
    QTest::qWait(5000);
    QVERIFY2(watch.longestGapMs() < maxGuiGapMs, qPrintable(QString::number(watch.longestGapMs())));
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
    RunningClient running;
    MainWindow &window = running.window;
    MainWindowTester tester(window);
    QTRY_VERIFY(tester.dataSource());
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
        QVERIFY(TestDatabase::stopServer());
        QVERIFY(TestDatabase::startServer());
        QVERIFY(db.reconnect());
        // Listening again, by a reset or a new connection.
        QTRY_COMPARE_WITH_TIMEOUT(db.clientBackends(QStringLiteral("query LIKE 'LISTEN%'")).size(),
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

    RunningClient running;
    MainWindow &window = running.window;
    MainWindowTester tester(window);
    QTRY_VERIFY(tester.dataSource());
    QTRY_COMPARE(label(window, "lblTemperature"), QStringLiteral("-3.3°C (21.5°C inside)"));
    const QStringList before = db.clientBackends();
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
    QTRY_COMPARE(accepter.count("SettingsDialog"), 1);

    if (change.isEmpty()) {
        // Two new connections to the same database, the old two gone.
        QTRY_VERIFY(db.clientBackends().size() == 2 && db.clientBackends() != before);
        for (const QString &pid : db.clientBackends())
            QVERIFY(!before.contains(pid));
        QVERIFY(qobject_cast<DatabaseDataSource *>(tester.dataSource()));
        QTRY_VERIFY(tester.dataSource() && tester.dataSource()->isConnected());
    } else if (change == QLatin1String("database")) {
        QTRY_VERIFY(db.clientBackends().isEmpty());
        QTRY_COMPARE(label(window, "lblTemperature"), QStringLiteral("30.0°C (21.5°C inside)"));
        QCOMPARE(other.clientBackends().size(), 2);
    } else {
        QTRY_VERIFY(db.clientBackends().isEmpty());
        QVERIFY(qobject_cast<JsonDataSource *>(tester.dataSource()));
        // The title no longer names the database's station.
        QTRY_COMPARE(window.windowTitle(), QStringLiteral("tarnwick"));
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
    RunningClient running;
    MainWindow &window = running.window;
    MainWindowTester tester(window);
    QTRY_VERIFY(tester.dataSource());
    QTRY_COMPARE(label(window, "lblTemperature"), QStringLiteral("-3.3°C (21.5°C inside)"));

    const QStringList queries = db.clientBackends(QStringLiteral("query NOT LIKE 'LISTEN%'"));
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
        QTRY_COMPARE(accepter.count("SettingsDialog"), 1);
    }
    QTRY_COMPARE(label(window, "lblTemperature"), QStringLiteral("6.5°C (21.5°C inside)"));
    QVERIFY2(watch.longestGapMs() < maxGuiGapMs, qPrintable(QString::number(watch.longestGapMs())));
    // Only the last source's two connections remain.
    QTRY_COMPARE(db.clientBackends(QStringLiteral("pid <> %1").arg(queries.first())).size(), 2);
    stalled.resume();
    QTRY_COMPARE(db.clientBackends().size(), 2);
}

void DatabaseDataSourceTest::replaceWhileBlocked_data()
{
    QTest::addColumn<QString>("blockedIn");
    QTest::addColumn<bool>("throughDialog");
    for (const char *blockedIn :
         {"the connect", "the read after a reset", "the connect, on a stopped backend"}) {
        QTest::addRow("%s, source replaced", blockedIn) << blockedIn << false;
        QTest::addRow("%s, settings dialog", blockedIn) << blockedIn << true;
    }
}

// The worker waits in a call that the server holds up (a lock, a stopped
// server process) on a socket it opened within that very call. Replacing the
// source cuts the call: the new source reads its own database within seconds,
// and the old thread ends while the server still holds up its call.
void DatabaseDataSourceTest::replaceWhileBlocked()
{
    QFETCH(QString, blockedIn);
    QFETCH(bool, throughDialog);
    TestDatabase db(QStringLiteral("tarnwick_blocked"));
    TestDatabase other(QStringLiteral("tarnwick_blocked_other"));
    REQUIRE_DB(db);
    REQUIRE_DB(other);
    QVERIFY(loadV2Station(db) && loadV2Station(other));
    QVERIFY(
        other.exec(QStringLiteral("UPDATE live_data SET temperature = 30 WHERE station_id = 1")));
    useStation(db);
    const QString waitingOnLock = QStringLiteral("wait_event_type = 'Lock'");
    const auto unblock = qScopeGuard([&db] { db.releaseLocks(); });

    DebugCapture debug;
    StderrCapture dumps;
    std::unique_ptr<Client> running;
    MainWindow *window = nullptr;
    std::unique_ptr<DatabaseDataSource> source;
    std::optional<QSignalSpy> refreshed;
    const auto build = [&] {
        if (throughDialog) {
            running = std::make_unique<Client>();
            window = running->windows().front();
        } else {
            source = connectTo(db);
            refreshed.emplace(source.get(), &AbstractDataSource::liveDataRefreshed);
        }
    };
    std::optional<StoppedBackend> stopped;
    if (blockedIn == QLatin1String("the read after a reset")) {
        build();
        if (throughDialog)
            QTRY_COMPARE(label(*window, "lblTemperature"),
                         QStringLiteral("-3.3°C (21.5°C inside)"));
        else
            QVERIFY(refreshed->wait(10000));
        QCOMPARE(db.terminateBackends(QStringLiteral("query NOT LIKE 'LISTEN%'")), 1);
        QVERIFY(db.lockTable(QStringLiteral("live_data")));
        QVERIFY(db.exec(QStringLiteral("NOTIFY live_data_updated")));
        QTRY_COMPARE(db.clientBackends(waitingOnLock).size(), 1);
        QVERIFY(debug.lines().contains(QStringLiteral("Primary reconnect succeeded.")));
    } else {
        // The version query waits.
        QVERIFY(db.lockTable(QStringLiteral("db_info")));
        build();
        QTRY_COMPARE(db.clientBackends(waitingOnLock).size(), 1);
        QVERIFY(debug.lines().contains(QStringLiteral("Connecting to database...")));
        QVERIFY(!debug.lines().contains(QStringLiteral("Setting up notification connection...")));
        if (blockedIn.endsWith(QLatin1String("stopped backend"))) {
            stopped.emplace(db.clientBackends(waitingOnLock).first());
            QVERIFY(stopped->stopped);
            db.releaseLocks(); // the query could go on now, but its server process cannot
        }
    }

    if (throughDialog) {
        acceptDatabaseName(*window, other.name);
        QTRY_COMPARE_WITH_TIMEOUT(label(*window, "lblTemperature"),
                                  QStringLiteral("30.0°C (21.5°C inside)"), 5000);
    } else {
        source.reset();
        source = connectTo(other);
        refreshed.emplace(source.get(), &AbstractDataSource::liveDataRefreshed);
        QVERIFY(refreshed->wait(5000));
        QVERIFY(describeRecord(source->getLiveData()).startsWith(QLatin1String("t=30 ")));
    }
    // The old worker's call was cut: its thread has ended, the server still
    // holding up what it asked.
    QVERIFY(DatabaseDataSource::finishWorkers(QDeadlineTimer(5000)));
    QVERIFY(!db.clientBackends(waitingOnLock).isEmpty() || (stopped && stopped->stopped));
}

void DatabaseDataSourceTest::updateRightAfterListenerEnds_data()
{
    QTest::addColumn<int>("delayMs");   // -1: before the client can listen again
    QTest::addColumn<QString>("ended"); // which of the client's connections end
    QTest::addColumn<int>("count");
    const QString listener = QStringLiteral("query LIKE 'LISTEN%'");
    QTest::newRow("50 ms after") << 50 << listener << 1;
    QTest::newRow("300 ms after") << 300 << listener << 1;
    QTest::newRow("before listening again") << -1 << listener << 1;
    QTest::newRow("reader ends") << 50 << QStringLiteral("query NOT LIKE 'LISTEN%'") << 1;
    QTest::newRow("both end") << 50 << QStringLiteral("true") << 2;
}

// The server ends the listening connection and the station writes a moment
// later, perhaps before the client listens again: the reading still comes,
// read when the client listens anew.
void DatabaseDataSourceTest::updateRightAfterListenerEnds()
{
    QFETCH(int, delayMs);
    QFETCH(QString, ended);
    QFETCH(int, count);
    // Under Wine the worker's thread then stops in WSAAsyncSelect, called by
    // Qt for the listening socket, and never returns (README).
    if (underWine() && (delayMs < 0 || count > 1 || ended.contains(QLatin1String("NOT"))))
        QSKIP("Under Wine, a query connection made anew stops the worker in WSAAsyncSelect");
    TestDatabase db(QStringLiteral("tarnwick_listener_ends"));
    REQUIRE_DB(db);
    QVERIFY(loadV2Station(db));
    TcpRelay server(quint16(db.port));
    QVERIFY(server.relay());
    DatabaseDataSource source(db.name, QStringLiteral("127.0.0.1"), server.port(), db.user,
                              db.password, QStringLiteral("TEST1"), nullptr);
    QStringList shown;
    connect(&source, &AbstractDataSource::liveDataRefreshed, this,
            [&] { shown << describeRecord(source.getLiveData()); });
    QTRY_COMPARE(shown.size(), 1);

    DebugCapture quiet;
    const QString update
        = QStringLiteral("UPDATE live_data SET temperature = 7.5 WHERE station_id = 1");
    if (delayMs >= 0) {
        QCOMPARE(db.terminateBackends(ended), count);
        QTest::qWait(delayMs);
        QVERIFY(db.exec(update));
    } else {
        // The connections end; the one that resets the listening connection
        // waits at the door while the station writes.
        const int accepted = server.accepted();
        server.hold();
        server.cut(0);
        QTRY_VERIFY(server.accepted() > accepted);
        QVERIFY(db.exec(update));
        QVERIFY(server.relay());
    }
    QTRY_VERIFY_WITH_TIMEOUT(shown.last().startsWith(QLatin1String("t=7.5 ")), 3000);
}

void DatabaseDataSourceTest::outages_data()
{
    QTest::addColumn<int>("refusals");   // -1: the server stays away
    QTest::addColumn<QString>("notice"); // empty: none
    QTest::newRow("server gone") << -1 << "Connection refused";
    QTest::newRow("server back for the probe") << 1 << "";
}

// The server goes away under a connected source: the reset fails, nothing more
// runs on the lost connections, and the user hears of it once, and only where
// the server is still away when the client asks why.
void DatabaseDataSourceTest::outages()
{
    QFETCH(int, refusals);
    QFETCH(QString, notice);
    TestDatabase db(QStringLiteral("tarnwick_outage"));
    REQUIRE_DB(db);
    QVERIFY(loadV2Station(db));
    TcpRelay server(quint16(db.port));
    QVERIFY(server.relay());
    DatabaseDataSource source(db.name, QStringLiteral("127.0.0.1"), server.port(), db.user,
                              db.password, QStringLiteral("TEST1"), nullptr);
    QSignalSpy refreshed(&source, &AbstractDataSource::liveDataRefreshed);
    QSignalSpy failed(&source, &DatabaseDataSource::connection_failed);
    QSignalSpy errors(&source, &DatabaseDataSource::database_error);
    QVERIFY(refreshed.wait(10000));

    DebugCapture debug;
    StderrCapture dumps;
    if (refusals < 0)
        server.close();
    else
        server.cut(refusals);
    QTRY_VERIFY(!debug.startingWith(QStringLiteral("Connecting again in")).isEmpty());
    QVERIFY(debug.lines().contains(QStringLiteral("Lost the database server; connecting anew")));
    // A notice is sent before that line: it has been posted to this thread.
    QCoreApplication::processEvents();
    QCOMPARE(failed.count(), notice.isEmpty() ? 0 : 1);
    if (!notice.isEmpty())
        QCOMPARE(failed.at(0).at(0).toString(), notice);
    // Only connects may fail from now on (while the server is away), nothing on
    // the lost connections.
    QCOMPARE(debug.lines().count(QLatin1String("A database error has occurred.")),
             debug.lines().count(QLatin1String("sqlstate: 08001")));

    QVERIFY(server.relay());
    QVERIFY(db.exec(QStringLiteral("UPDATE live_data SET temperature = 4.5 WHERE station_id = 1")));
    QTRY_VERIFY_WITH_TIMEOUT(
        refreshed.count() >= 2 && describeRecord(source.getLiveData()).startsWith("t=4.5 "), 15000);
    QCOMPARE(failed.count(), notice.isEmpty() ? 0 : 1);
    QCOMPARE(errors.count(), 0);
}

// The server is back while the client waits out a longer pause between its
// tries: it is read again within seconds, not at the pause's end.
void DatabaseDataSourceTest::serverBackWithinAPause()
{
    TestDatabase db(QStringLiteral("tarnwick_back"));
    REQUIRE_DB(db);
    QVERIFY(loadV2Station(db));
    TcpRelay server(quint16(db.port));
    QVERIFY(server.relay());
    DatabaseDataSource source(db.name, QStringLiteral("127.0.0.1"), server.port(), db.user,
                              db.password, QStringLiteral("TEST1"), nullptr);
    QSignalSpy refreshed(&source, &AbstractDataSource::liveDataRefreshed);
    QVERIFY(refreshed.wait(10000));

    DebugCapture debug;
    StderrCapture dumps;
    server.close();
    QTRY_VERIFY_WITH_TIMEOUT(debug.lines().contains(QStringLiteral("Connecting again in 8 s")),
                             20000);
    QVERIFY(server.relay());
    QVERIFY(db.exec(QStringLiteral("UPDATE live_data SET temperature = 4.5 WHERE station_id = 1")));
    QTRY_VERIFY_WITH_TIMEOUT(
        refreshed.count() >= 2 && describeRecord(source.getLiveData()).startsWith("t=4.5 "), 5000);
}

// The server is away at the start, and when the client gets through, the
// station has no reading: the tray no longer says that the connect failed, and
// the late-data warning comes (from the late-data timer's own ticks).
void DatabaseDataSourceTest::reconnectWithoutReading()
{
    TestDatabase db(QStringLiteral("tarnwick_reconnect_empty"));
    REQUIRE_DB(db);
    QVERIFY(loadV2Station(db));
    QVERIFY(db.exec(QStringLiteral("DELETE FROM live_data WHERE station_id = 1")));
    TcpRelay server(quint16(db.port));
    useStation(db, QStringLiteral("127.0.0.1"), server.port());

    DebugCapture quiet;
    StderrCapture dumps;
    TestClock clock;
    RunningClient running;
    MainWindow &window = running.window;
    MainWindowTester tester(window);
    QTRY_VERIFY(tester.dataSource());
    QTRY_VERIFY(tester.toolTip().startsWith(QStringLiteral("Database connect failed\n")));
    QVERIFY(!tester.lateDataTimer()->isActive());

    QVERIFY(server.relay());
    QTRY_VERIFY_WITH_TIMEOUT(tester.dataSource() && tester.dataSource()->isConnected(), 15000);
    QTRY_VERIFY(tester.lateDataTimer()->isActive());
    QCOMPARE(tester.toolTip(), QStringLiteral("No data"));

    // A minute on, by the timer's own tick.
    clock.advance(60 * 1000);
    // No reading yet: the age alone.
    QTRY_COMPARE(tester.toolTip(), QStringLiteral("Live data is late (1 min)"));
    QVERIFY(window.statusBar()->currentMessage().startsWith(QLatin1String("Live data is late: ")));
}

void DatabaseDataSourceTest::startStateAfterOtherSource_data()
{
    QTest::addColumn<QString>("station");
    QTest::addColumn<bool>("readingsKept");
    QTest::newRow("unchanged") << "TEST1" << true;
    QTest::newRow("another station") << "NOPE" << false;
}

// After OK in the settings, the readings shown stay only where they still come
// from the same station; another station starts without readings, and stays
// so until it has one (this one never does).
void DatabaseDataSourceTest::startStateAfterOtherSource()
{
    QFETCH(QString, station);
    QFETCH(bool, readingsKept);
    TestDatabase db(QStringLiteral("tarnwick_start_state"));
    REQUIRE_DB(db);
    QVERIFY(loadV2Station(db));
    useStation(db);
    DebugCapture quiet;
    StderrCapture dumps;
    RunningClient running;
    MainWindow &window = running.window;
    MainWindowTester tester(window);
    QTRY_VERIFY(tester.dataSource());
    QTRY_COMPARE(label(window, "lblTemperature"), QStringLiteral("-3.3°C (21.5°C inside)"));
    const QString readingsTip = tester.toolTip();

    ModalDialogCatcher accepter([&station](QDialog *dialog) {
        child<QLineEdit>(*dialog, "stationNameLineEdit")->setText(station);
        child<QDialogButtonBox>(*dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
    });
    window.findChild<QAction *>(QStringLiteral("actionSettings"))->trigger();
    QTRY_COMPARE(accepter.count("SettingsDialog"), 1);
    QTRY_COMPARE(window.windowTitle(), QStringLiteral("tarnwick - ") + station);

    const auto trayPicture = [&tester] {
        return tester.trayIcon()->icon().pixmap(16, 16).toImage();
    };
    const QImage warning
        = QIcon(QStringLiteral(":/icons/systray_icon_warning")).pixmap(16, 16).toImage();
    const auto check = [&] {
        if (readingsKept) {
            QCOMPARE(label(window, "lblTemperature"), QStringLiteral("-3.3°C (21.5°C inside)"));
            QCOMPARE(tester.toolTip(), readingsTip);
            QVERIFY(trayPicture() != warning);
        } else {
            QCOMPARE(label(window, "lblTemperature"), QStringLiteral("—"));
            QCOMPARE(label(window, "lblTimestamp"), QStringLiteral("No data"));
            QCOMPARE(tester.toolTip(), QStringLiteral("No data"));
            QCOMPARE(trayPicture(), warning);
        }
    };
    check();
    if (QTest::currentTestFailed())
        return;
    // And once the new source is connected (and has found no reading, or the same).
    QTRY_VERIFY(tester.dataSource() && tester.dataSource()->isConnected());
    QTRY_VERIFY(quiet.startingWith(QStringLiteral("V2 data load")).size() >= 2);
    check();
}

void DatabaseDataSourceTest::readingTimes_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("time"); // in UTC, or "invalid"
    QTest::newRow("1900") << "1900-01-01 00:00:00+00"
                          << "1900-01-01T00:00:00Z";
    QTest::newRow("before 1970") << "1969-07-20 20:17:00+00"
                                 << "1969-07-20T20:17:00Z";
    QTest::newRow("1970") << "1970-01-01 00:00:00+00"
                          << "1970-01-01T00:00:00Z";
    QTest::newRow("past 32 bits") << "2038-01-19 03:14:08+00"
                                  << "2038-01-19T03:14:08Z";
    QTest::newRow("2100") << "2100-01-01 00:00:00+00"
                          << "2100-01-01T00:00:00Z";
    QTest::newRow("infinity") << "infinity"
                              << "invalid";
    QTest::newRow("-infinity") << "-infinity"
                               << "invalid";
}

// Any reading time is a reading: one past 2038, one that is no moment at all
// (a time shown as missing); never an error.
void DatabaseDataSourceTest::readingTimes()
{
    QFETCH(QString, stored);
    QFETCH(QString, time);
    TestDatabase db(QStringLiteral("tarnwick_times"));
    REQUIRE_DB(db);
    QVERIFY(loadV2Station(db));
    QVERIFY(db.exec(
        QStringLiteral("UPDATE live_data SET download_timestamp = '%1' WHERE station_id = 1")
            .arg(stored)));
    auto source = connectTo(db);
    QSignalSpy refreshed(source.get(), &AbstractDataSource::liveDataRefreshed);
    QSignalSpy errors(source.get(), &DatabaseDataSource::database_error);
    QVERIFY(refreshed.wait(10000));
    const QString record = describeRecord(source->getLiveData(), utc);
    QVERIFY2(record.startsWith(QLatin1String("t=-3.25 "))
                 && record.contains(QStringLiteral(" time=%1 ").arg(time)),
             qPrintable(record));
    QCOMPARE(errors.count(), 0);
}

void DatabaseDataSourceTest::repeatedFailuresNotifyOnce_data()
{
    QTest::addColumn<QString>("change"); // SQL before the notifications
    QTest::addColumn<QString>("update"); // SQL sent a hundred times
    QTest::addColumn<int>("notices");
    // Other stations share the channel: their updates make the client read.
    QTest::newRow("another station in 2045")
        << ""
        << "UPDATE live_data SET download_timestamp = '2045-06-01 12:00:00+00' "
           "WHERE station_id = 2"
        << 0;
    QTest::newRow("every read fails") << "ALTER TABLE live_data RENAME TO gone"
                                      << "NOTIFY live_data_updated" << 1;
}

// A hundred notifications on the shared channel, each leading to a read: what
// fails every time reaches the user once.
void DatabaseDataSourceTest::repeatedFailuresNotifyOnce()
{
    QFETCH(QString, change);
    QFETCH(QString, update);
    QFETCH(int, notices);
    TestDatabase db(QStringLiteral("tarnwick_flood"));
    REQUIRE_DB(db);
    QVERIFY(loadV2Station(db));
    useStation(db);
    DebugCapture debug;
    StderrCapture dumps;
    RunningClient running;
    MainWindow &window = running.window;
    QSignalSpy shown(&window, &MainWindow::noticeShown);
    QTRY_COMPARE(label(window, "lblTemperature"), QStringLiteral("-3.3°C (21.5°C inside)"));

    QVERIFY(change.isEmpty() || db.exec(change));
    for (int i = 0; i < 100; ++i)
        QVERIFY(db.exec(update));
    // Notifications come in order: once the last is read, so are the others.
    QVERIFY(db.exec(QStringLiteral("NOTIFY live_data_updated, 'last'")));
    QTRY_VERIFY(debug.lines().contains(QStringLiteral("Payload: last")));
    QTRY_VERIFY(debug.lines().indexOf(QStringLiteral("Payload: last"))
                < debug.lines().lastIndexOf(QStringLiteral("V2 data load for station id 1")));
    QCoreApplication::processEvents();
    QCOMPARE(shown.count(), notices);
}

void DatabaseDataSourceTest::impossibleValues_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value"); // SQL
    QTest::addColumn<bool>("possible");
    const QStringList temperatures{"temperature", "indoor_temperature", "dew_point", "wind_chill",
                                   "apparent_temperature"};
    for (const QString &column : temperatures) {
        for (const char *value : {"-100", "70"})
            QTest::addRow("%s %s", qPrintable(column), value) << column << value << true;
        for (const char *value : {"-100.1", "70.1", "'NaN'", "'Infinity'", "'-Infinity'"})
            QTest::addRow("%s %s", qPrintable(column), value) << column << value << false;
    }
    for (const QString &column :
         {QStringLiteral("relative_humidity"), QStringLiteral("indoor_relative_humidity")}) {
        for (const char *value : {"0", "100"})
            QTest::addRow("%s %s", qPrintable(column), value) << column << value << true;
        for (const char *value : {"-1", "101", "250"})
            QTest::addRow("%s %s", qPrintable(column), value) << column << value << false;
    }
    for (const char *value : {"300", "1100"})
        QTest::addRow("absolute_pressure %s", value) << "absolute_pressure" << value << true;
    for (const char *value : {"299.9", "1100.1", "1e30", "'Infinity'"})
        QTest::addRow("absolute_pressure %s", value) << "absolute_pressure" << value << false;
    for (const QString &column :
         {QStringLiteral("average_wind_speed"), QStringLiteral("gust_wind_speed")}) {
        QTest::addRow("%s 0", qPrintable(column)) << column << "0" << true;
        for (const char *value : {"-0.1", "-3", "'Infinity'"})
            QTest::addRow("%s %s", qPrintable(column), value) << column << value << false;
    }
}

// A value no station can measure is missing: shown as "—", and named in the
// debug output; one just inside the limits is a reading.
void DatabaseDataSourceTest::impossibleValues()
{
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(bool, possible);
    TestDatabase db(QStringLiteral("tarnwick_impossible"));
    REQUIRE_DB(db);
    QVERIFY(loadV2Station(db));
    QVERIFY(db.exec(
        QStringLiteral("UPDATE live_data SET %1 = %2 WHERE station_id = 1").arg(column, value)));
    DebugCapture debug;
    auto source = connectTo(db);
    QSignalSpy refreshed(source.get(), &AbstractDataSource::liveDataRefreshed);
    QVERIFY(refreshed.wait(10000));
    const std::unique_ptr<AbstractLiveData> record(source->getLiveData());
    const QHash<QString, double> values{
        {"temperature", record->getTemperature()},
        {"indoor_temperature", record->getIndoorTemperature()},
        {"dew_point", record->getDewPoint()},
        {"wind_chill", record->getWindChill()},
        {"apparent_temperature", record->getApparentTemperature()},
        {"relative_humidity", record->getRelativeHumidity() == AbstractLiveData::missingValue
                                  ? qQNaN()
                                  : record->getRelativeHumidity()},
        {"indoor_relative_humidity",
         record->getIndoorRelativeHumidity() == AbstractLiveData::missingValue
             ? qQNaN()
             : record->getIndoorRelativeHumidity()},
        {"absolute_pressure", record->getAbsolutePressure()},
        {"average_wind_speed", record->getAverageWindSpeed()},
        {"gust_wind_speed", record->getGustWindSpeed()},
    };
    const double read = values.value(column);
    QCOMPARE(!std::isnan(read), possible);
    if (possible)
        QCOMPARE(read, value.toDouble());
    const QStringList named = debug.startingWith(
        QStringLiteral("Impossible reading taken as missing: %1 = ").arg(column));
    QCOMPARE(named.size(), possible || value == QLatin1String("'NaN'") ? 0 : 1);
    // The other values of the row stay readings.
    QCOMPARE(record->getWindDirection(), QStringLiteral("270"));
}

void DatabaseDataSourceTest::textInAnotherEncoding_data()
{
    QTest::addColumn<bool>("version1");
    QTest::newRow("wind direction, version 1") << true;
    QTest::newRow("station code, version 2") << false;
}

// A database in another encoding than UTF-8: the station's code and its wind
// direction travel as UTF-8 and show as they are.
void DatabaseDataSourceTest::textInAnotherEncoding()
{
    QFETCH(bool, version1);
    TestDatabase db(QStringLiteral("tarnwick_latin1"), QStringLiteral("LATIN1"));
    REQUIRE_DB(db);
    const QString station = QStringLiteral("MÜNCHEN");
    if (version1) {
        QVERIFY(db.load(QStringLiteral("schema-v1.sql")) && db.exec(v1Row));
        QVERIFY(db.exec(QStringLiteral("UPDATE live_data SET wind_direction = 'Süd'")));
    } else {
        QVERIFY(loadV2Station(db));
        QVERIFY(db.exec(
            QStringLiteral("UPDATE station SET code = '%1' WHERE station_id = 1").arg(station)));
    }
    useStation(db, {}, 0, {}, station);
    DebugCapture quiet;
    RunningClient running;
    MainWindow &window = running.window;
    QSignalSpy shown(&window, &MainWindow::noticeShown);
    QTRY_COMPARE(window.windowTitle(), QStringLiteral("tarnwick - MÜNCHEN"));
    if (version1) {
        QTRY_COMPARE(label(window, "lblWindDirection"), QStringLiteral("Süd"));
    } else {
        QTRY_COMPARE(label(window, "lblTemperature"), QStringLiteral("-3.3°C (21.5°C inside)"));
        QCOMPARE(label(window, "lblWindDirection"), QStringLiteral("270° W"));
    }
    QCOMPARE(shown.count(), 0);
}

// A hot standby that ends the connection it refused to listen on: asked again,
// the connection's end is not the server's reason; reset, it is refused as before.
void DatabaseDataSourceTest::standbyEndsRefusedListener()
{
    const int standby = qEnvironmentVariableIntValue("TARNWICK_STANDBY_PORT");
    QVERIFY2(standby > 0, "run through ctest, whose fixture starts the hot standby");
    TestDatabase db(QStringLiteral("tarnwick_standby_ends"));
    REQUIRE_DB(db);
    QVERIFY(loadV2Station(db));
    QTRY_VERIFY_WITH_TIMEOUT(
        !onStandby(db, standby, QStringLiteral("SELECT 1 FROM live_data")).isEmpty(), 15000);

    DebugCapture quiet;
    const QByteArray target = QStringLiteral("%1@127.0.0.1:%2").arg(db.name).arg(standby).toUtf8();
    QVERIFY(db_connect(target.constData(), db.user.toUtf8().constData(),
                       db.password.toUtf8().constData(), "TEST1"));
    const auto closed = qScopeGuard([] { db_close_connections(); });
    const QString refusal = QStringLiteral("cannot execute LISTEN during recovery");
    const auto problem = [] {
        return QString::fromStdString(db_listen_problem());
    };
    QCOMPARE(problem(), refusal);
    const QString listeners
        = QStringLiteral(
              "SELECT count(*) FROM pg_stat_activity WHERE datname = '%1' AND query LIKE 'LISTEN%'")
              .arg(db.name);
    QCOMPARE(
        onStandby(db, standby,
                  QStringLiteral("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity "
                                 "WHERE datname = '%1' AND query LIKE 'LISTEN%'")
                      .arg(db.name)),
        QStringLiteral("1"));
    QTRY_COMPARE(onStandby(db, standby, listeners), QStringLiteral("0"));

    db_listen_again();
    QCOMPARE(problem(), refusal);
    QTRY_VERIFY(onStandby(db, standby, listeners) == QLatin1String("1")
                || (db_live_data_available(), false));
    QCOMPARE(problem(), refusal);
    QVERIFY(!db_connection_lost());
}

// A server that refuses LISTEN, as a hot standby does: the window says why,
// once, and shows the readings; the source reads them at intervals, and on
// the server's announcements again once it listens (the standby promoted).
void DatabaseDataSourceTest::standbyRefusesListen()
{
    const int standby = qEnvironmentVariableIntValue("TARNWICK_STANDBY_PORT");
    QVERIFY2(standby > 0, "run through ctest, whose fixture starts the hot standby");
    TestDatabase db(QStringLiteral("tarnwick_standby"));
    REQUIRE_DB(db);
    QVERIFY(loadV2Station(db));
    const QString station
        = QStringLiteral("SELECT temperature FROM live_data WHERE station_id = 1");
    // The standby has the station once it has replayed the server's changes.
    QTRY_VERIFY_WITH_TIMEOUT(!onStandby(db, standby, station).isEmpty(), 15000);

    {
        useStation(db, QStringLiteral("127.0.0.1"), standby);
        DebugCapture quiet;
        RunningClient running;
        QSignalSpy notices(&running.client, &Client::noticeShown);
        QTRY_COMPARE_WITH_TIMEOUT(label(running.window, "lblTemperature").left(5),
                                  QStringLiteral("-3.3°"), 15000);
        QTRY_COMPARE(notices.count(), 1);
        QCOMPARE(notices[0][0].toString(), QStringLiteral("Database"));
        const QString said = notices[0][1].toString();
        QVERIFY2(said.contains(QLatin1String("(cannot execute LISTEN during recovery)"))
                     && said.endsWith(QLatin1String("they are read every 48 seconds instead.")),
                 qPrintable(said));
    }

    // The source's worker, reading every 100 ms while the server refuses.
    QThread thread;
    auto *worker = new DatabaseWorker(db.name, QStringLiteral("127.0.0.1"), standby, db.user,
                                      db.password, QStringLiteral("TEST1"), 100);
    worker->moveToThread(&thread);
    connect(&thread, &QThread::started, worker, &DatabaseWorker::start);
    QSignalSpy refused(worker, &DatabaseWorker::listenRefused);
    QList<float> temperatures;
    connect(worker, &DatabaseWorker::liveDataRead, this,
            [&temperatures](const live_data_record &row) { temperatures << row.temperature; });
    DebugCapture debug;
    thread.start();
    const auto stopWorker = qScopeGuard([&] {
        worker->abort();
        QMetaObject::invokeMethod(worker, &DatabaseWorker::stop, Qt::QueuedConnection);
        thread.wait(10000);
        delete worker;
    });
    QTRY_VERIFY_WITH_TIMEOUT(!temperatures.isEmpty(), 15000);
    QVERIFY(db.exec(QStringLiteral("UPDATE live_data SET temperature = 4.5, download_timestamp = "
                                   "now() WHERE station_id = 1")));
    QTRY_COMPARE_WITH_TIMEOUT(temperatures.last(), 4.5f, 15000);
    QCOMPARE(refused.count(), 1);
    QVERIFY2(refused[0][0].toString() == QLatin1String("cannot execute LISTEN during recovery"),
             qPrintable(refused[0][0].toString()));

    QCOMPARE(onStandby(db, standby, QStringLiteral("SELECT pg_promote()")), QStringLiteral("t"));
    QTRY_VERIFY_WITH_TIMEOUT(debug.lines().contains(QStringLiteral(
                                 "The server listens again: reading on its announcements")),
                             15000);
    onStandby(db, standby,
              QStringLiteral("UPDATE live_data SET temperature = 6.5 WHERE station_id = 1 "
                             "RETURNING temperature"));
    QTRY_COMPARE_WITH_TIMEOUT(temperatures.last(), 6.5f, 10000);
    QCOMPARE(refused.count(), 1);
}

QTEST_MAIN(DatabaseDataSourceTest)
#include "tst_databasedatasource.moc"
