/*
 * Runs one DatabaseWorker on a thread for each source and passes its signals on as the source's
 * own. A row goes from the worker through liveDataRead, which filters it with
 * withoutImpossibleValues and stores it before announcing it; getLiveData then builds objects from
 * the stored row. The destructor only asks the worker to end and puts its thread on a shared list,
 * which finishWorkers waits for and empties, at the latest when the application ends.
 */
#include "databasedatasource.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QThread>

#include "database/databaselivedata.h"
#include "database/databaseworker.h"
#include "datasource/readinglimits.h"

namespace {
// The threads of destroyed sources, until they have ended. GUI thread only.
QList<QPointer<QThread>> &retiredThreads()
{
    // Each thread deletes itself through deleteLater once finished, so the entries are QPointers,
    // which turn null by themselves.
    static QList<QPointer<QThread>> threads;
    return threads;
}

void finishWorkersAtExit()
{
    // The result is ignored: after five seconds the exit goes on, even with a thread still
    // running.
    DatabaseDataSource::finishWorkers(QDeadlineTimer(5000));
}

// The row with every value no station can measure taken as missing.
live_data_record withoutImpossibleValues(live_data_record row)
{
    using namespace ReadingLimits;
    row.indoor_temperature = temperature(row.indoor_temperature, "indoor_temperature");
    row.indoor_relative_humidity
        = humidity(row.indoor_relative_humidity, "indoor_relative_humidity");
    row.temperature = temperature(row.temperature, "temperature");
    row.relative_humidity = humidity(row.relative_humidity, "relative_humidity");
    row.dew_point = temperature(row.dew_point, "dew_point");
    row.wind_chill = temperature(row.wind_chill, "wind_chill");
    row.apparent_temperature = temperature(row.apparent_temperature, "apparent_temperature");
    row.absolute_pressure = pressure(row.absolute_pressure, "absolute_pressure");
    row.average_wind_speed = windSpeed(row.average_wind_speed, "average_wind_speed");
    row.gust_wind_speed = windSpeed(row.gust_wind_speed, "gust_wind_speed");
    // Wind direction and download time pass through as they came.
    return row;
}
} // namespace

DatabaseDataSource::DatabaseDataSource(const QString &databaseName, const QString &hostName,
                                       int port, const QString &username, const QString &password,
                                       const QString &stationCode, QObject *parent)
    : AbstractDatabaseSource(parent)
    , lastRecord(db_empty_live_data())
{
    // Whatever a program leaves running is collected when its application ends.
    static const bool collectAtExit = (qAddPostRoutine(finishWorkersAtExit), true);
    Q_UNUSED(collectAtExit);

    // Without a parent, because the thread outlives this source: the destructor does not wait for
    // it.
    workerThread = new QThread;
    workerThread->setObjectName(QStringLiteral("tarnwick database"));
    worker = new DatabaseWorker(databaseName, hostName, port, username, password, stationCode);
    worker->moveToThread(workerThread);
    connect(workerThread, &QThread::started, worker, &DatabaseWorker::start);
    // Qt still carries out deferred deletions in a thread that has just finished, so the worker is
    // deleted there.
    connect(workerThread, &QThread::finished, worker, &QObject::deleteLater);
    connect(workerThread, &QThread::finished, workerThread, &QObject::deleteLater);

    // Across the threads, so queued: each arrives through this thread's event loop.
    connect(worker, &DatabaseWorker::liveDataRead, this, &DatabaseDataSource::liveDataRead);
    connect(worker, &DatabaseWorker::connectionFailed, this,
            &DatabaseDataSource::db_connection_failed);
    connect(worker, &DatabaseWorker::databaseError, this, &DatabaseDataSource::unknown_db_error);
    connect(worker, &DatabaseWorker::listenRefused, this,
            &AbstractDatabaseSource::notifications_refused);
    // With this as context the lambda runs in the source's thread, so connected needs no lock. It
    // is set before the signal, so that a slot asking isConnected() gets true.
    connect(worker, &DatabaseWorker::connectedChanged, this, [this](bool isConnected) {
        connected = isConnected;
        if (connected)
            emit connection_established();
    });

    workerThread->start();
}

DatabaseDataSource::~DatabaseDataSource()
{
    // Called directly, not queued: a worker busy in a database call would reach a queued stop()
    // only after that call returned.
    worker->abort();
    // Queued, because stop() handles timers and a notifier that belong to the worker's thread; it
    // ends by quitting that thread.
    QMetaObject::invokeMethod(worker, &DatabaseWorker::stop, Qt::QueuedConnection);
    QList<QPointer<QThread>> &threads = retiredThreads();
    // Drops the threads that have deleted themselves since, so the list does not grow with every
    // source.
    threads.removeAll(nullptr);
    threads.append(workerThread);
}

bool DatabaseDataSource::finishWorkers(QDeadlineTimer deadline)
{
    QList<QPointer<QThread>> &threads = retiredThreads();
    // All threads share one deadline: of 5000 ms, if the first takes 3000, the rest have 2000. On
    // failure the list stays whole, so a later call can wait again.
    for (const QPointer<QThread> &thread : std::as_const(threads))
        if (thread && !thread->wait(deadline))
            return false;
    // Deleted only after every wait succeeded, since destroying a running QThread is fatal. Done
    // directly, because at exit no event loop may be left to carry out deleteLater.
    for (const QPointer<QThread> &thread : std::as_const(threads))
        delete thread.data();
    threads.clear();
    return true;
}

AbstractLiveData *DatabaseDataSource::getLiveData()
{
    // A new object without a parent at each call; rows read later do not change it. After a lost
    // connection it still holds the last row.
    return new DatabaseLiveData(lastRecord);
}

bool DatabaseDataSource::isConnected()
{
    return connected;
}

void DatabaseDataSource::db_connection_failed(QString message)
{
    emit connection_failed(message);
}

void DatabaseDataSource::unknown_db_error(QString message)
{
    emit database_error(message);
}

void DatabaseDataSource::liveDataRead(live_data_record record)
{
    // Stored before the signal, so a slot that calls getLiveData() gets this row.
    lastRecord = withoutImpossibleValues(record);
    emit liveDataRefreshed();
}
