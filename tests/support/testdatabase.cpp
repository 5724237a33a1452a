/*
 * Creates a database for a test on a running PostgreSQL server, drops it at the end, and can stop
 * and start that server. The admin connection, made to the postgres database, creates and drops;
 * connection, made to the new one, carries exec(), load() and value(); locker is opened at the
 * first lockTable(). Failures throw nothing: a failed connection or statement leaves its text in
 * error. Once the server has been stopped and started, reconnect() has to come before further
 * statements.
 */
#include "testdatabase.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <libpq-fe.h>

#include "hostprocess.h"

#include <cerrno>
#ifndef _WIN32
#include <signal.h>
#endif

namespace {
// Told apart from the client's connections by its application name.
const char testApplication[] = "tarnwick-tests";

pg_conn *connectTo(const QString &database)
{
    const QByteArray info = "dbname='" + database.toUtf8() + "' application_name="
                            + testApplication
                            // The tests' texts are UTF-8, whatever the database's encoding.
                            + " client_encoding=UTF8";
    // Returns a connection object even when connecting failed, so callers check PQstatus and
    // release it with PQfinish in both cases.
    return PQconnectdb(info.constData()); // host, port, user, password from the environment
}

// pg_ctlcluster on the cluster of pg_virtualenv; its exit code, or -1.
int cluster(const QString &action)
{
    // With PGVERSION 16 and the action stop, this runs pg_ctlcluster 16 regress stop.
    return HostProcess::run(QStringLiteral("pg_ctlcluster"),
                            {qEnvironmentVariable("PGVERSION"), QStringLiteral("regress"), action});
}

// Waits until pg_ctl's status says running (0) or stopped (3).
bool clusterStatusBecomes(int status)
{
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        if (cluster(QStringLiteral("status")) == status)
            return true;
        QThread::msleep(50);
    }
    return false;
}
} // namespace

QString TestDatabase::serverProblem()
{
    // Names the first variable that is missing; one that is set but empty passes. PGVERSION is
    // left to stopServer() and startServer(), which alone need it.
    for (const char *variable : {"PGHOST", "PGPORT", "PGUSER", "PGPASSWORD"})
        if (!qEnvironmentVariableIsSet(variable))
            return QStringLiteral("%1 is not set: run the suite through scripts/test.sh, which "
                                  "starts a throw-away PostgreSQL server")
                .arg(QLatin1String(variable));
    return QString();
}

bool TestDatabase::stopServer()
{
    if (qEnvironmentVariable("PGVERSION").isEmpty()) {
        qWarning("PGVERSION is not set: run the suite through scripts/test.sh");
        return false;
    }
    cluster(QStringLiteral("stop")); // 2: it was not running, which is as good
    // The status decides, not the exit code of the stop command.
    return clusterStatusBecomes(3);
}

bool TestDatabase::startServer()
{
    if (qEnvironmentVariable("PGVERSION").isEmpty()) {
        qWarning("PGVERSION is not set: run the suite through scripts/test.sh");
        return false;
    }
    cluster(QStringLiteral("start")); // 2: it runs already, which is as good
    if (!clusterStatusBecomes(0))
        return false;
    // Running, and taking connections.
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        // Each try makes a new connection, as a failed one does not recover by itself. This wait
        // has its own 60 seconds, after those for the status.
        pg_conn *probe = connectTo(QStringLiteral("postgres"));
        const bool up = PQstatus(probe) == CONNECTION_OK;
        PQfinish(probe);
        if (up)
            return true;
        QThread::msleep(50);
    }
    return false;
}

TestDatabase::TestDatabase(const QString &name, const QString &encoding)
    : name(name)
    , host(qEnvironmentVariable("PGHOST"))
    , port(qEnvironmentVariable("PGPORT").toInt())
    , user(qEnvironmentVariable("PGUSER"))
    , password(qEnvironmentVariable("PGPASSWORD"))
{
    admin = connectTo(QStringLiteral("postgres"));
    if (PQstatus(admin) != CONNECTION_OK) {
        error = QString::fromUtf8(PQerrorMessage(admin));
        return;
    }
    // Two separate calls, because PostgreSQL refuses to drop or create a database inside a
    // transaction, and several statements sent in one string run as one. FORCE ends sessions left
    // on an old database of that name, which would otherwise make the drop fail. An encoding of
    // its own needs template0, and the C locale goes with any encoding.
    if (!execOn(admin, QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name))
        || !execOn(admin,
                   encoding.isEmpty()
                       ? QStringLiteral("CREATE DATABASE \"%1\"").arg(name)
                       : QStringLiteral("CREATE DATABASE \"%1\" ENCODING '%2' LC_COLLATE 'C' "
                                        "LC_CTYPE 'C' TEMPLATE template0")
                             .arg(name, encoding)))
        return;
    connection = connectTo(name);
    if (PQstatus(connection) != CONNECTION_OK)
        error = QString::fromUtf8(PQerrorMessage(connection));
}

TestDatabase::~TestDatabase()
{
    // The test's own sessions go first and the drop runs on admin, since a database cannot be
    // dropped from a session inside it. With the server gone the drop is skipped, and the next
    // TestDatabase of that name does it.
    if (locker)
        PQfinish(locker);
    if (connection)
        PQfinish(connection);
    if (admin) {
        if (PQstatus(admin) == CONNECTION_OK)
            execOn(admin, QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name));
        PQfinish(admin);
    }
}

bool TestDatabase::lockTable(const QString &table)
{
    if (!locker)
        locker = connectTo(name);
    if (PQstatus(locker) != CONNECTION_OK) {
        error = QString::fromUtf8(PQerrorMessage(locker));
        return false;
    }
    // BEGIN without a COMMIT keeps the lock after the call returns. This mode holds up even a
    // plain SELECT, including one sent through exec() or value(), which would block the test's
    // thread until releaseLocks(). A second table joins the same transaction.
    return execOn(locker,
                  QStringLiteral("BEGIN; LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(table));
}

void TestDatabase::releaseLocks()
{
    if (locker && PQtransactionStatus(locker) == PQTRANS_INTRANS)
        execOn(locker, QStringLiteral("ROLLBACK"));
}

bool TestDatabase::reconnect()
{
    for (pg_conn *each : {admin, connection}) {
        // connection is null when the constructor gave up before opening it.
        if (!each)
            return false;
        // Connects again with the same parameters inside the same object, so the pointers stay
        // valid.
        PQreset(each);
        if (PQstatus(each) != CONNECTION_OK) {
            error = QString::fromUtf8(PQerrorMessage(each));
            return false;
        }
    }
    return true;
}

bool TestDatabase::execOn(pg_conn *on, const QString &sql)
{
    // Several statements in one string run as a single transaction unless they hold their own
    // BEGIN or COMMIT: when one fails, the rest are not run and the earlier ones are undone. The
    // result is that of the last statement run.
    PGresult *result = PQexec(on, sql.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(result);
    const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!ok)
        error = QString::fromUtf8(PQresultErrorMessage(result));
    PQclear(result);
    return ok;
}

bool TestDatabase::exec(const QString &sql)
{
    if (!connection) {
        // The constructor's own message says more, so it is kept if there is one.
        if (error.isEmpty())
            error = QStringLiteral("no connection to the test database");
        return false;
    }
    return execOn(connection, sql);
}

bool TestDatabase::load(const QString &fixture)
{
    QFile file(QStringLiteral(TESTS_DATA_DIR "/") + fixture);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read fixture %1").arg(file.fileName());
        return false;
    }
    return exec(QString::fromUtf8(file.readAll()));
}

QString TestDatabase::value(const QString &sql)
{
    if (!connection)
        return QString();
    PGresult *result = PQexec(connection, sql.toUtf8().constData());
    QString text;
    // Only the first column of the first row counts. A NULL there and a query without rows both
    // come back as empty text, so a caller that must tell them apart has to do it in the SQL.
    if (PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) > 0)
        text = QString::fromUtf8(PQgetvalue(result, 0, 0));
    else
        error = QString::fromUtf8(PQresultErrorMessage(result));
    PQclear(result);
    return text;
}

QStringList TestDatabase::clientBackends(const QString &condition)
{
    // All process ids come back as one text: 412,415 gives two entries, and no match gives an
    // empty list. The application name leaves out this class's own connections. The condition is
    // raw SQL, in parentheses so that an OR inside it cannot widen the other filters.
    return value(QStringLiteral("SELECT coalesce(string_agg(pid::text, ',' ORDER BY pid), '') "
                                "FROM pg_stat_activity WHERE datname = '%1' AND "
                                "application_name <> '%2' AND (%3)")
                     .arg(name, QLatin1String(testApplication), condition))
        .split(u',', Qt::SkipEmptyParts);
}

int TestDatabase::terminateBackends(const QString &condition)
{
    // The ids are noted before anything is ended, as a session that has gone is no longer listed.
    const QStringList ended = clientBackends(condition);
    for (const QString &pid : ended)
        value(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid));

    // Gone for good only when the process has exited: then its socket is closed.
    QElapsedTimer clock;
    // Outside Windows this one clock covers all the processes: 10 seconds together, not for each.
    clock.start();
    for (const QString &pid : ended) {
#ifdef _WIN32
        // The server's processes are the host's (Wine's): asked there.
        HostProcess::run(
            QStringLiteral("sh"),
            {QStringLiteral("-c"),
             QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 0.005; done").arg(pid)},
            10000);
#else
        // Signal 0 sends nothing and only asks whether the process exists. Only ESRCH means it is
        // gone; a refusal for lack of permission, usual when the server runs as another user,
        // means it is still there.
        while (!(kill(pid.toInt(), 0) == -1 && errno == ESRCH) && clock.elapsed() < 10000)
            QThread::msleep(5);
#endif
    }
    // Counts the sessions found, even if one had not exited when the time ran out.
    return int(ended.size());
}
