#include "testdatabase.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <libpq-fe.h>

#include <cerrno>
#include <signal.h>

namespace {
pg_conn *connectTo(const QString &database)
{
    const QByteArray info = "dbname='" + database.toUtf8() + "'";
    return PQconnectdb(info.constData()); // host, port, user, password from the environment
}
} // namespace

QString TestDatabase::serverProblem()
{
    for (const char *variable : {"PGHOST", "PGPORT", "PGUSER", "PGPASSWORD"})
        if (!qEnvironmentVariableIsSet(variable))
            return QStringLiteral("%1 is not set: run the suite through scripts/test.sh, which "
                                  "starts a throw-away PostgreSQL server")
                .arg(QLatin1String(variable));
    return QString();
}

TestDatabase::TestDatabase(const QString &name)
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
    if (!execOn(admin, QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name))
        || !execOn(admin, QStringLiteral("CREATE DATABASE \"%1\"").arg(name)))
        return;
    connection = connectTo(name);
    if (PQstatus(connection) != CONNECTION_OK)
        error = QString::fromUtf8(PQerrorMessage(connection));
}

TestDatabase::~TestDatabase()
{
    if (connection)
        PQfinish(connection);
    if (admin) {
        if (PQstatus(admin) == CONNECTION_OK)
            execOn(admin, QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name));
        PQfinish(admin);
    }
}

bool TestDatabase::reconnect()
{
    for (pg_conn *each : {admin, connection}) {
        if (!each)
            return false;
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
    if (PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) > 0)
        text = QString::fromUtf8(PQgetvalue(result, 0, 0));
    else
        error = QString::fromUtf8(PQresultErrorMessage(result));
    PQclear(result);
    return text;
}

int TestDatabase::terminateBackends(const QString &condition)
{
    const QString pids = value(QStringLiteral("SELECT string_agg(pid::text, ',') FROM "
                                              "pg_stat_activity WHERE datname = '%1' AND pid <> "
                                              "pg_backend_pid() AND (%2)")
                                   .arg(name, condition));
    const QStringList ended = pids.split(u',', Qt::SkipEmptyParts);
    for (const QString &pid : ended)
        value(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid));

    // Gone for good only when the process has exited: then its socket is closed.
    QElapsedTimer clock;
    clock.start();
    for (const QString &pid : ended) {
        while (!(kill(pid.toInt(), 0) == -1 && errno == ESRCH) && clock.elapsed() < 10000)
            QThread::msleep(5);
    }
    return int(ended.size());
}
