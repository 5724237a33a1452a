#pragma once

#include <QDeadlineTimer>
#include <QtPlugin>

class AbstractDatabaseSource;
class QObject;
class QString;

// What the database module offers the client: its sources, and waiting for
// the threads of those already destroyed.
class DatabaseSourceFactory
{
public:
    virtual ~DatabaseSourceFactory() = default;

    // A source that connects on a thread of its own at once, and again after
    // every failure.
    virtual AbstractDatabaseSource *
    create(const QString &databaseName, const QString &hostName, int port, const QString &username,
           const QString &password, const QString &stationCode, QObject *parent)
        = 0;
    // Waits until the deadline for the threads of destroyed sources to end.
    // False when one is still stuck in a network call.
    virtual bool finishWorkers(QDeadlineTimer deadline) = 0;
};

#define DatabaseSourceFactory_iid "example.velmora.tarnwick.DatabaseSourceFactory/1"
Q_DECLARE_INTERFACE(DatabaseSourceFactory, DatabaseSourceFactory_iid)
