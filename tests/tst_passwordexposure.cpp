/*
 * Runs the real client as a child process against a scratch database and searches its output, its
 * arguments and its settings file for the database password. The settings file gets the host, role
 * and station; the password goes to the keyring, with the file's path as its key. runClient owns
 * the process, while the callback passed to it changes the server and waits for the client's
 * messages. The first run uses the right password, the second a wrong one, and the file is read
 * after both.
 */
#include <QtTest>

#include <QProcess>
#include <QTemporaryDir>

#include <qt6keychain/keychain.h>

#include "testdatabase.h"
#include "testsupport.h"

namespace {
// Goes into SQL between single quotes, so it must hold none itself. The last file check looks for
// a piece of it written out there, so the two change together.
const QString password = QStringLiteral("S3cret-Pa55word-4-tarnwick");

bool storeInKeyring(const QString &key, const QString &secret)
{
    QKeychain::WritePasswordJob job(QStringLiteral("tarnwick-desktop"));
    // The job lives on the stack, so it must not delete itself when it finishes.
    job.setAutoDelete(false);
    job.setKey(key);
    job.setTextData(secret);
    QSignalSpy finished(&job, &QKeychain::Job::finished);
    job.start();
    // A job that finished inside start() is already counted; wait() alone would look for a further
    // signal and run into its 10 seconds. A timeout or a job error gives false.
    return (finished.count() > 0 || finished.wait(10000)) && job.error() == QKeychain::NoError;
}
} // namespace

// The database password, set through the keyring as the settings dialog does,
// never shows in what the real client writes, in its settings file or on its
// command line, through a connect, a lost connection, a failing query and a
// refused login.
class PasswordExposureTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void neverShown();

private:
    // Start and command-line failures come back as bracketed text, which lacks the messages the
    // caller looks for and so fails its checks.
    QString runClient(const QString &dir, const std::function<void(QProcess &)> &whileRunning);
};

void PasswordExposureTest::initTestCase()
{
    initClientApplication();
    const QString problem = TestDatabase::serverProblem();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY2(qgetenv("TARNWICK_TEST_SESSION") == "1",
             "needs the private keyring session of scripts/test.sh");
}

// Runs the client in dir until whileRunning returns; everything it wrote.
QString PasswordExposureTest::runClient(const QString &dir,
                                        const std::function<void(QProcess &)> &whileRunning)
{
    QProcess client;
    client.setWorkingDirectory(dir);
    client.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    client.setProcessEnvironment(environment);
    client.start(QStringLiteral(CLIENT_BINARY), {});
    if (!client.waitForStarted(10000))
        return QStringLiteral("<client did not start>");

    QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(client.processId()));
    if (commandLine.open(QIODevice::ReadOnly) && commandLine.readAll().contains(password.toUtf8()))
        return QStringLiteral("<password on the command line>");

    // A QVERIFY that fails in the callback leaves only the callback; the client is still stopped
    // and its output returned.
    whileRunning(client);
    client.terminate();
    client.waitForFinished(10000);
    return QString::fromLocal8Bit(client.readAll());
}

void PasswordExposureTest::neverShown()
{
    TestDatabase db(QStringLiteral("tarnwick_exposure"));
    QVERIFY2(db.lastError().isEmpty(), qPrintable(db.lastError()));
    QVERIFY(db.load(QStringLiteral("schema-v2.sql"))
            && db.load(QStringLiteral("notify-trigger.sql")));
    // Roles belong to the whole server, not to one database, so one left by an aborted run is
    // dropped before it is created.
    QVERIFY(db.exec(
        QStringLiteral(
            "INSERT INTO station (code) VALUES ('TEST1');"
            "INSERT INTO live_data (station_id, download_timestamp, indoor_relative_humidity,"
            " indoor_temperature, relative_humidity, temperature, absolute_pressure,"
            " average_wind_speed, gust_wind_speed, wind_direction, dew_point, wind_chill,"
            " apparent_temperature) VALUES (1, now(), 40, 21, 80, 5, 1000, 1, 2, 90, 1, 2, 3);"
            "DROP ROLE IF EXISTS tarnwick_observer;"
            "CREATE ROLE tarnwick_observer LOGIN PASSWORD '%1';"
            "GRANT SELECT ON ALL TABLES IN SCHEMA public TO tarnwick_observer;"
            "GRANT SELECT ON information_schema.tables TO tarnwick_observer;")
            .arg(password)));

    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("tarnwick-desktop.ini"));
    {
        // The inner scope ends the QSettings object, whose destructor writes the file before the
        // client starts.
        QSettings store(ini, QSettings::IniFormat);
        store.setValue(QStringLiteral("SingleShot/first_run"), true);
        store.setValue(QStringLiteral("DataSource/Database/name"), db.name);
        store.setValue(QStringLiteral("DataSource/Database/hostname"), db.host);
        store.setValue(QStringLiteral("DataSource/Database/port"), db.port);
        store.setValue(QStringLiteral("DataSource/Database/username"),
                       QStringLiteral("tarnwick_observer"));
        store.setValue(QStringLiteral("DataSource/Database/station"), QStringLiteral("TEST1"));
    }
    QVERIFY(storeInKeyring(ini, password));

    const QString output = runClient(dir.path(), [&](QProcess &client) {
        // peek leaves the bytes in the buffer, so each wait searches from the first output on and
        // runClient can still read it all.
        const auto seen = [&client](const char *text) {
            return QTest::qWaitFor([&] { return client.peek(1 << 20).contains(text); }, 15000);
        };
        QVERIFY(seen("V2 data load"));
        // The server drops both connections; an update after that needs both reset.
        QCOMPARE(db.terminateBackends(QStringLiteral("usename = 'tarnwick_observer'")), 2);
        QVERIFY(seen("Secondary reconnect succeeded."));
        QVERIFY(db.exec(QStringLiteral("UPDATE live_data SET temperature = 6")));
        QVERIFY(seen("Primary reconnect succeeded."));
        // A failing query, with its error dump.
        QVERIFY(db.exec(QStringLiteral("REVOKE SELECT ON live_data FROM tarnwick_observer")));
        QVERIFY(db.exec(QStringLiteral("UPDATE live_data SET temperature = 7")));
        QVERIFY(seen("A database error has occurred."));
    });
    // Proves that the failing query was reported, without which the missing password would say
    // little.
    QVERIFY2(output.contains(QLatin1String("permission denied")), qPrintable(output.right(2000)));
    QVERIFY2(!output.contains(password), "the password is in the client's output");

    // A refused login, with a password as secret as the right one.
    const QString wrong = QStringLiteral("Wr0ng-") + password;
    // Same key, so this replaces the right password; the role keeps its own and the login fails.
    QVERIFY(storeInKeyring(ini, wrong));
    const QString refused = runClient(dir.path(), [](QProcess &client) {
        QVERIFY(QTest::qWaitFor([&] { return client.peek(1 << 20).contains("sqlstate: 08001"); },
                                15000));
    });
    QVERIFY2(refused.contains(QLatin1String("could not connect")), qPrintable(refused.right(2000)));
    QVERIFY2(!refused.contains(QLatin1String("Wr0ng-")), "the password is in the client's output");

    QFile file(ini);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("Pa55word"));
    // PostgreSQL refuses to drop a role that still holds grants, so those go first.
    db.exec(QStringLiteral("DROP OWNED BY tarnwick_observer; DROP ROLE tarnwick_observer"));
}

QTEST_GUILESS_MAIN(PasswordExposureTest)
#include "tst_passwordexposure.moc"
