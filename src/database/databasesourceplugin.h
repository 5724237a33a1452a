#pragma once

#include <QObject>

#include "datasource/databasesourcefactory.h"

// The database module's entry: the client loads it when a station reads a
// database, and builds its sources through it.
class DatabaseSourcePlugin : public QObject, public DatabaseSourceFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID DatabaseSourceFactory_iid FILE "databasesourceplugin.json")
    Q_INTERFACES(DatabaseSourceFactory)

public:
    AbstractDatabaseSource *create(const QString &databaseName, const QString &hostName, int port,
                                   const QString &username, const QString &password,
                                   const QString &stationCode, QObject *parent) override;
    bool finishWorkers(QDeadlineTimer deadline) override;
};
