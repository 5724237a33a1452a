#include "databasedatasource.h"

#include <QDebug>
#include <QTimer>

#include "database/databaselivedata.h"
#include "database/dbmodule.h"
#include "database/dbsignaladapter.h"

DatabaseDataSource::DatabaseDataSource(const QString &databaseName, const QString &hostName,
                                       int port, const QString &username, const QString &password,
                                       const QString &stationCode, QObject *parent)
    : AbstractDataSource(parent)
{
    signalAdapter = new DBSignalAdapter(this);
    db_set_signal_adapter(signalAdapter);

    for (auto signal :
         {&DBSignalAdapter::connection_exception, &DBSignalAdapter::connection_does_not_exist,
          &DBSignalAdapter::connection_failure, &DBSignalAdapter::server_rejected_connection,
          &DBSignalAdapter::transaction_resolution_unknown, &DBSignalAdapter::protocol_violation,
          &DBSignalAdapter::database_error})
        connect(signalAdapter, signal, this, &DatabaseDataSource::unknown_db_error);
    connect(signalAdapter, &DBSignalAdapter::unable_to_establish_connection, this,
            &DatabaseDataSource::db_connection_failed);
    // Warnings reach only the debug output.

    notificationTimer = new QTimer(this);
    notificationTimer->setInterval(1000);
    connect(notificationTimer, &QTimer::timeout, this, &DatabaseDataSource::notification_pump);

    connectToDB(databaseName, hostName, port, username, password, stationCode);
}

DatabaseDataSource::~DatabaseDataSource()
{
    notificationTimer->stop();
    // The adapter goes after this, so errors of the disconnect are still classified.
    db_disconnect();
}

void DatabaseDataSource::connectToDB(const QString &databaseName, const QString &hostName, int port,
                                     const QString &username, const QString &password,
                                     const QString &stationCode)
{
    QString target = databaseName;
    if (!hostName.isEmpty())
        target += QLatin1Char('@') + hostName + QLatin1Char(':') + QString::number(port);

    // Never the password.
    qDebug() << "Connecting to target" << target << "as user" << username;

    connected
        = db_connect(target.toLocal8Bit().constData(), username.toLocal8Bit().constData(),
                     password.toLocal8Bit().constData(), stationCode.toLocal8Bit().constData());
    if (connected)
        notificationTimer->start();
}

AbstractLiveData *DatabaseDataSource::getLiveData()
{
    return new DatabaseLiveData(db_get_live_data());
}

bool DatabaseDataSource::isConnected()
{
    return connected;
}

void DatabaseDataSource::db_connection_failed(QString message)
{
    notificationTimer->stop();
    emit connection_failed(message);
}

void DatabaseDataSource::unknown_db_error(QString message)
{
    emit database_error(message);
}

void DatabaseDataSource::notification_pump()
{
    if (!db_live_data_available())
        return;
    qDebug() << "Live data available";
    emit liveDataRefreshed();
}
