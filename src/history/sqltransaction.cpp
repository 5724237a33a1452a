/*
 * Runs statements between BEGIN IMMEDIATE and COMMIT on one query, with the open flag deciding
 * whether the destructor still has to roll back.
 */
#include "sqltransaction.h"

SqlTransaction::SqlTransaction(const QSqlDatabase &db)
    : query(db)
{}

SqlTransaction::~SqlTransaction()
{
    rollBack();
}

bool SqlTransaction::begin()
{
    open = query.exec(QStringLiteral("BEGIN IMMEDIATE"));
    if (!open)
        error = query.lastError();
    return open;
}

bool SqlTransaction::execAll(const QStringList &statements)
{
    for (const QString &statement : statements) {
        if (!query.exec(statement)) {
            error = query.lastError();
            return false;
        }
    }
    return true;
}

bool SqlTransaction::commit()
{
    // A failed COMMIT leaves open set, so that rollBack() or the destructor still ends the
    // transaction.
    if (!query.exec(QStringLiteral("COMMIT"))) {
        error = query.lastError();
        return false;
    }
    open = false;
    return true;
}

void SqlTransaction::rollBack()
{
    if (open)
        query.exec(QStringLiteral("ROLLBACK"));
    open = false;
}
