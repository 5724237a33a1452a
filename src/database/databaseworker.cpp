#include "databaseworker.h"

#include <QDebug>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>

#include "common/logging.h"
#include "database/dbsignaladapter.h"

namespace {
QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString plainTarget(const QString &databaseName, const QString &hostName, int port)
{
    QString target = databaseName;
    if (!hostName.isEmpty())
        target += QLatin1Char('@') + hostName + QLatin1Char(':') + QString::number(port);
    return target;
}

// The run time takes libpq's connection options only in its URI form. Without
// a host name, libpq's defaults (PGHOST, the local socket) find the server.
QByteArray uriTarget(const QString &databaseName, const QString &hostName, int port)
{
    // Texts (the station's code, its wind direction, the server's messages)
    // travel as UTF-8, whatever the database's own encoding.
    const QString options = QStringLiteral("connect_timeout=%1&keepalives=1&keepalives_idle=30"
                                           "&keepalives_interval=10&keepalives_count=3"
                                           "&client_encoding=UTF8")
                                .arg(DatabaseWorker::connectTimeoutSeconds);
    const QString target
        = hostName.isEmpty()
              ? QStringLiteral("unix:postgresql://localhost/%1?%2").arg(databaseName, options)
              : QStringLiteral("tcp:postgresql://%1:%2/%3?%4")
                    .arg(hostName)
                    .arg(port)
                    .arg(databaseName, options);
    return target.toUtf8();
}
} // namespace

DatabaseWorker::DatabaseWorker(const QString &databaseName, const QString &hostName, int port,
                               const QString &username, const QString &password,
                               const QString &stationCode, int unannouncedReadMs)
    : target(plainTarget(databaseName, hostName, port))
    , connectTarget(uriTarget(databaseName, hostName, port))
    , hostName(hostName)
    , port(port)
    , databaseName(databaseName)
    , username(username.toUtf8())
    , password(password.toUtf8())
    , stationCode(stationCode.toUtf8())
{
    // Children move to the worker's thread with it.
    signalAdapter = new DBSignalAdapter(this);
    for (auto signal :
         {&DBSignalAdapter::connection_exception, &DBSignalAdapter::connection_does_not_exist,
          &DBSignalAdapter::connection_failure, &DBSignalAdapter::server_rejected_connection,
          &DBSignalAdapter::transaction_resolution_unknown, &DBSignalAdapter::protocol_violation,
          &DBSignalAdapter::database_error})
        connect(signalAdapter, signal, this, &DatabaseWorker::databaseError);
    // A failed connect is reported once per outage, after the probe has had its
    // say; warnings reach only the debug output.
    connect(signalAdapter, &DBSignalAdapter::unable_to_establish_connection, this,
            [this](const QString &message) { connectError = message; });

    retryTimer = new QTimer(this);
    retryTimer->setSingleShot(true);
    connect(retryTimer, &QTimer::timeout, this, &DatabaseWorker::connectToDB);

    returnProbeTimer = new QTimer(this);
    returnProbeTimer->setInterval(returnProbeMs);
    connect(returnProbeTimer, &QTimer::timeout, this, &DatabaseWorker::probeForReturn);
    returnProbe = new QTcpSocket(this);
    connect(returnProbe, &QTcpSocket::connected, this, [this] {
        returnProbe->abort();
        if (returnProbes == 1) {
            stopReturnProbe();
            return;
        }
        if (!awayAtFirstProbe)
            return;
        qCDebug(lcDatabase) << "The database server takes connections again";
        stopReturnProbe();
        retryTimer->stop();
        connectToDB();
    });
    connect(returnProbe, &QTcpSocket::errorOccurred, this, [this] {
        if (returnProbes == 1)
            awayAtFirstProbe = true;
        returnProbe->abort();
    });

    unannouncedReadTimer = new QTimer(this);
    unannouncedReadTimer->setInterval(unannouncedReadMs);
    connect(unannouncedReadTimer, &QTimer::timeout, this, &DatabaseWorker::readUnannounced);
}

DatabaseWorker::~DatabaseWorker()
{
    closeAbortSockets();
}

void DatabaseWorker::abort()
{
    stopping = true;
    // An idle worker needs nothing more: it handles stop() next.
    if (!busy)
        return;
    QMutexLocker lock(&abortLock);
    for (AbortSocket &socket : abortSockets)
        socket.shutDown();
}

void DatabaseWorker::start()
{
    if (stopping)
        return;
    holdsModule = true;
    db_set_signal_adapter(signalAdapter);
    db_set_socket_watcher(&DatabaseWorker::socketChanged, this);
    connectToDB();
}

void DatabaseWorker::stop()
{
    stopping = true;
    retryTimer->stop();
    stopReturnProbe();
    unannouncedReadTimer->stop();
    delete notificationNotifier;
    notificationNotifier = nullptr;
    if (holdsModule) {
        db_disconnect();
        db_set_socket_watcher(nullptr, nullptr);
        db_set_signal_adapter(nullptr);
        holdsModule = false;
    }
    closeAbortSockets();
    thread()->quit();
}

template<typename Operation> bool DatabaseWorker::moduleCall(Operation operation)
{
    // abort() sets stopping before it reads busy: either this sees stopping,
    // or abort() sees the call under way and shuts its sockets down.
    busy = true;
    if (stopping) {
        busy = false;
        return false;
    }
    operation();
    busy = false;
    return !stopping;
}

void DatabaseWorker::socketChanged(void *worker, db_socket_role role, int socket)
{
    static_cast<DatabaseWorker *>(worker)->keepAbortSocket(role, socket);
}

void DatabaseWorker::keepAbortSocket(db_socket_role role, int socket)
{
    if (role == DB_NOTIFICATION_SOCKET) {
        notificationSocketReplaced = true;
        if (socket >= 0)
            listeningAnew = true;
    }
    QMutexLocker lock(&abortLock);
    AbortSocket &kept = abortSockets[role];
    kept.follow(socket);
    // abort() came while this socket was being opened: it has missed it.
    if (stopping)
        kept.shutDown();
}

void DatabaseWorker::connectToDB()
{
    stopReturnProbe();
    // The texts verbatim between the quotes; never the password.
    qCDebug(lcDatabase).noquote() << "Connecting to target" << quoted(target) << "as user"
                                  << quoted(QString::fromUtf8(username));
    bool success = false;
    connectError.clear();
    if (!moduleCall([this, &success] {
            success = db_connect(connectTarget.constData(), username.constData(),
                                 password.constData(), stationCode.constData());
        }))
        return;
    if (!success) {
        moduleCall(db_close_connections);
        connectLater(true);
        return;
    }

    retryDelayMs = firstRetryMs;
    reportedReason.clear();
    connected = true;
    emit connectedChanged(true);
    checkConnections();
    if (!connected)
        return;
    if (!db_station_found())
        emit databaseError(
            tr("Station \"%1\" was not found in the database").arg(QString::fromUtf8(stationCode)));
    followListening();
    // The current readings at once, without waiting for a notification.
    readLiveData();
}

void DatabaseWorker::followListening()
{
    const QString refusal = QString::fromStdString(db_listen_problem());
    if (refusal.isEmpty()) {
        if (unannouncedReadTimer->isActive())
            qCDebug(lcDatabase) << "The server listens again: reading on its announcements";
        unannouncedReadTimer->stop();
        reportedListenRefusal.clear();
        return;
    }
    if (!unannouncedReadTimer->isActive()) {
        qCDebug(lcDatabase) << "Reading every" << unannouncedReadTimer->interval() / 1000
                            << "s, unannounced";
        unannouncedReadTimer->start();
    }
    if (refusal != reportedListenRefusal) {
        reportedListenRefusal = refusal;
        emit listenRefused(refusal);
    }
}

void DatabaseWorker::readUnannounced()
{
    if (!connected)
        return;
    if (!moduleCall(db_listen_again))
        return;
    checkConnections();
    if (!connected)
        return;
    followListening();
    readLiveData();
}

void DatabaseWorker::connectLater(bool connectFailed)
{
    if (stopping)
        return;
    // Each failed attempt asks libpq why; the outage's reason is told again
    // only when it changed (the server shutting down, then refusing).
    {
        std::string problem;
        if (!moduleCall([this, &problem] {
                problem = db_connect_problem(
                    hostName.toUtf8().constData(), port, databaseName.toUtf8().constData(),
                    username.constData(), password.constData(), connectTimeoutSeconds);
            }))
            return;
        // A server that answers libpq now was only away for a moment (a lost
        // connection), or refused the connect for a reason of its own.
        QString reason = QString::fromUtf8(problem.c_str());
        if (reason.isEmpty() && connectFailed)
            reason = connectError;
        if (!reason.isEmpty() && reason != reportedReason) {
            reportedReason = reason;
            emit connectionFailed(reason);
        }
    }
    qCDebug(lcDatabase) << "Connecting again in" << retryDelayMs / 1000 << "s";
    retryTimer->start(retryDelayMs);
    if (!hostName.isEmpty() && retryDelayMs > returnProbeMs) {
        awayAtFirstProbe = false;
        returnProbes = 0;
        probeForReturn();
        returnProbeTimer->start();
    }
    retryDelayMs = std::min(retryDelayMs * 2, longestRetryMs);
}

void DatabaseWorker::readLiveData()
{
    live_data_record record;
    db_load_result_type result = DB_LOAD_FAILED;
    listeningAnew = false;
    if (!moduleCall([&record, &result] {
            record = db_get_live_data();
            result = db_last_load_result();
        }))
        return;
    checkConnections();
    // A failed query (reported already), a station without a row, a connection
    // that could not be brought back: none of these is a reading.
    if (connected && result == DB_LOAD_OK)
        emit liveDataRead(record);
}

void DatabaseWorker::notification_pump()
{
    if (!connected)
        return;
    bool available = false;
    if (!moduleCall([&available] { available = db_live_data_available(); }))
        return;
    checkConnections();
    if (!connected)
        return;
    // A notification connection made again may be refused where the first was not.
    if (listeningAnew)
        followListening();
    if (available)
        qCDebug(lcDatabase) << "Live data available";
    else if (listeningAnew)
        qCDebug(lcDatabase) << "Listening again: reading what may have been missed";
    else
        return;
    readLiveData();
}

void DatabaseWorker::checkConnections()
{
    if (db_connection_lost()) {
        loseConnection();
        return;
    }
    watchNotificationSocket();
    // A broken notification connection, found while taking in what arrived, is
    // reset by the next check: at once, not a second later.
    if (connected && !notificationNotifier)
        QMetaObject::invokeMethod(this, &DatabaseWorker::notification_pump, Qt::QueuedConnection);
}

void DatabaseWorker::loseConnection()
{
    qCDebug(lcDatabase) << "Lost the database server; connecting anew";
    connected = false;
    unannouncedReadTimer->stop();
    emit connectedChanged(false);
    moduleCall(db_close_connections);
    watchNotificationSocket();
    connectLater(false);
}

void DatabaseWorker::watchNotificationSocket()
{
    const int socket = connected ? db_notification_socket() : -1;
    // A socket made anew may have the old one's number; on Windows a notifier
    // is tied to the socket itself, and would hear nothing of the new one.
    if (notificationNotifier && notificationNotifier->socket() == socket
        && !notificationSocketReplaced)
        return;
    notificationSocketReplaced = false;
    retireNotificationNotifier();
    if (socket < 0)
        return;
    // A notification is read the moment it arrives, and the socket's end (a
    // server gone, or one the TCP keepalives found dead) the moment it comes:
    // between them the thread sleeps.
    notificationNotifier = new QSocketNotifier(socket, QSocketNotifier::Read, this);
    connect(notificationNotifier, &QSocketNotifier::activated, this,
            &DatabaseWorker::notification_pump);
}

void DatabaseWorker::probeForReturn()
{
    if (returnProbe->state() != QAbstractSocket::UnconnectedState) {
        // No answer at all in time (a host that drops what it is sent) is
        // a server away, too.
        if (returnProbes == 1)
            awayAtFirstProbe = true;
        returnProbe->abort();
    }
    ++returnProbes;
    returnProbe->connectToHost(hostName, quint16(port));
}

void DatabaseWorker::stopReturnProbe()
{
    returnProbeTimer->stop();
    returnProbe->abort();
}

void DatabaseWorker::retireNotificationNotifier()
{
    if (!notificationNotifier)
        return;
    // This may run inside the notifier's own signal: retire it, do not delete it here.
    notificationNotifier->setEnabled(false);
    notificationNotifier->deleteLater();
    notificationNotifier = nullptr;
}

void DatabaseWorker::closeAbortSockets()
{
    QMutexLocker lock(&abortLock);
    for (AbortSocket &socket : abortSockets)
        socket.release();
}
