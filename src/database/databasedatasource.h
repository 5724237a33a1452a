#pragma once

#include "datasource/abstractdatasource.h"

class DBSignalAdapter;
class QTimer;

// Live data straight from the weather database: connects when built, checks
// once a second for the database's notifications on new readings, and reads
// the current row on request. Database errors arrive, classified, through its
// DBSignalAdapter and leave as connection_failed or database_error.
class DatabaseDataSource : public AbstractDataSource
{
    Q_OBJECT

public:
    DatabaseDataSource(const QString &databaseName, const QString &hostName, int port,
                       const QString &username, const QString &password, const QString &stationCode,
                       QObject *parent);
    ~DatabaseDataSource() override;

    AbstractLiveData *getLiveData() override;
    // Whether connecting while being built succeeded.
    bool isConnected() override;

signals:
    void connection_failed(QString);
    void database_error(QString message);

private slots:
    void db_connection_failed(QString);
    void unknown_db_error(QString message);
    void notification_pump();

private:
    void connectToDB(const QString &databaseName, const QString &hostName, int port,
                     const QString &username, const QString &password, const QString &stationCode);

    bool connected = false;
    DBSignalAdapter *signalAdapter = nullptr;
    QTimer *notificationTimer = nullptr;
};
