#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

// One write transaction on a connection: begun IMMEDIATE, so that another
// program's lock shows at its start rather than halfway; committed by
// commit(); rolled back where it ends without, so that the file stays as it
// was before it began.
class SqlTransaction
{
public:
    explicit SqlTransaction(const QSqlDatabase &db);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction &) = delete;
    SqlTransaction &operator=(const SqlTransaction &) = delete;

    bool begin();
    // Each statement in turn; false at the first that fails.
    bool execAll(const QStringList &statements);
    bool commit();
    void rollBack();
    // Why the last step failed.
    QSqlError lastError() const { return error; }

private:
    QSqlQuery query;
    bool open = false;
    QSqlError error;
};
