#pragma once

#include <QDeadlineTimer>

#include "database/dbmodule.h"
#include "datasource/abstractdatabasesource.h"

class DatabaseWorker;
class QThread;

// Live data straight from the weather database. The connections and every
// query live on a worker thread (DatabaseWorker), which connects when the
// source is built, keeps connecting until it succeeds, and sends each row it
// reads; the source keeps the last one and hands out copies. Database errors
// arrive, classified, and leave as connection_failed or database_error.
class DatabaseDataSource : public AbstractDatabaseSource
{
    Q_OBJECT

public:
    DatabaseDataSource(const QString &databaseName, const QString &hostName, int port,
                       const QString &username, const QString &password, const QString &stationCode,
                       QObject *parent);
    // Never waits: the worker closes its connections and ends on its own thread.
    ~DatabaseDataSource() override;

    // The last row read, or the empty record before the first.
    AbstractLiveData *getLiveData() override;
    // Whether the worker is connected now.
    bool isConnected() override;

    // Waits until the deadline for the threads of destroyed sources to end,
    // and deletes them. False when one is still stuck in a network call.
    static bool finishWorkers(QDeadlineTimer deadline);

private slots:
    void db_connection_failed(QString);
    void unknown_db_error(QString message);
    void liveDataRead(live_data_record record);

private:
    bool connected = false;
    live_data_record lastRecord;
    QThread *workerThread = nullptr;
    DatabaseWorker *worker = nullptr;
};
