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

    explicit TestDatabase(const QString &name);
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

    // Ends the server processes of this database's other connections whose
    // last query matches condition (SQL on pg_stat_activity), and waits until
    // they have exited. Returns how many were ended. (The server runs on this
    // machine.)
    int terminateBackends(const QString &condition);

    const QString name;
    const QString host;
    const int port;
    const QString user;
    const QString password;

private:
    bool execOn(pg_conn *connection, const QString &sql);

    pg_conn *admin = nullptr; // to the server's maintenance database
    pg_conn *connection = nullptr;
    QString error;
};

// Fails the running test, with the reason, when a TestDatabase could not be made.
#define REQUIRE_DB(db) QVERIFY2((db).lastError().isEmpty(), qPrintable((db).lastError()))
