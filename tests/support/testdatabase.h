#pragma once

#include <QString>
#include <QStringList>

struct pg_conn;

// A database of its own for one test, on the throw-away PostgreSQL server of
// the test run (PGHOST, PGPORT, PGUSER and PGPASSWORD, as pg_virtualenv sets
// them). Made fresh when built, dropped when destroyed.
class TestDatabase
{
public:
    // What is missing for the test server, or nothing.
    static QString serverProblem();
    // Stops or starts the test server and waits until it has (a restart is
    // the two), so that a start never finds the old server still there. False
    // when it did not happen in time.
    static bool stopServer();
    static bool startServer();

    // encoding: the database's own (such as LATIN1), or the server's default.
    explicit TestDatabase(const QString &name, const QString &encoding = {});
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    // Runs SQL (several statements are fine) on this database; false, with
    // lastError(), when it fails.
    bool exec(const QString &sql);
    // Runs a fixture file from tests/data.
    bool load(const QString &fixture);
    // The first column of the first row of a query, as text.
    QString value(const QString &sql);
    QString lastError() const { return error; }
    // Connects again, after the server went away.
    bool reconnect();

    // The server processes of the connections that others than the test hold
    // on this database and whose pg_stat_activity row matches condition (SQL),
    // by process id.
    QStringList clientBackends(const QString &condition = QStringLiteral("true"));
    // Ends those of clientBackends(condition), and waits until they have
    // exited. Returns how many were ended. (The server runs on this machine.)
    int terminateBackends(const QString &condition);

    // Takes an exclusive lock on table in a transaction of a connection of
    // its own, which waits until releaseLocks(); the test's connection stays
    // free meanwhile.
    bool lockTable(const QString &table);
    void releaseLocks();

    const QString name;
    const QString host;
    const int port;
    const QString user;
    const QString password;

private:
    bool execOn(pg_conn *connection, const QString &sql);

    pg_conn *admin = nullptr; // to the server's maintenance database
    pg_conn *connection = nullptr;
    pg_conn *locker = nullptr; // holds the locks of lockTable()
    QString error;
};

// Fails the running test, with the reason, when a TestDatabase could not be made.
#define REQUIRE_DB(db) QVERIFY2((db).lastError().isEmpty(), qPrintable((db).lastError()))
