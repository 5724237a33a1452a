#pragma once

#include <QObject>
#include <QString>

// Turns the embedded-SQL run time's error records into Qt signals: one signal
// for each kind of database trouble the client tells apart. Each carries the
// run time's message text as received.
class DBSignalAdapter : public QObject
{
    Q_OBJECT

public:
    explicit DBSignalAdapter(QObject *parent);

signals:
    void database_error(QString message);
    void database_warning(QString message);
    void connection_exception(QString message);
    void connection_does_not_exist(QString message);
    void connection_failure(QString message);
    void unable_to_establish_connection(QString message);
    void server_rejected_connection(QString message);
    void transaction_resolution_unknown(QString message);
    void protocol_violation(QString message);
};

// Writes the fields of an sqlca error record to the debug output and emits, on
// adapter (a DBSignalAdapter), the signal its SQLSTATE selects. sqlerrd holds 6
// values, sqlwarn 8 characters and sqlstate 5 (not zero-terminated).
void classify_sql_error(void *adapter, long sqlcode, int sqlerrml, const QString &message,
                        const long *sqlerrd, const char *sqlwarn, const char *sqlstate);
