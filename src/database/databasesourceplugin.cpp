/*
 * Forwards the factory's calls to DatabaseDataSource.
 */
#include "databasesourceplugin.h"

#include "database/databasedatasource.h"

AbstractDatabaseSource *DatabaseSourcePlugin::create(const QString &databaseName,
                                                     const QString &hostName, int port,
                                                     const QString &username,
                                                     const QString &password,
                                                     const QString &stationCode, QObject *parent)
{
    // The worker's thread is already running on return, but its signals are queued: a caller that
    // connects before returning to its event loop misses none.
    return new DatabaseDataSource(databaseName, hostName, port, username, password, stationCode,
                                  parent);
}

bool DatabaseSourcePlugin::finishWorkers(QDeadlineTimer deadline)
{
    // Covers the destroyed sources only; one still alive is not on the list.
    return DatabaseDataSource::finishWorkers(deadline);
}
