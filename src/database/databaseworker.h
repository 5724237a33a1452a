#pragma once

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>

#include "database/abortsocket.h"
#include "database/dbmodule.h"
#include "datasource/abstractdatabasesource.h"

class DBSignalAdapter;
class QSocketNotifier;
class QTcpSocket;
class QTimer;

// Everything that talks to the weather database, on a thread of its own, so
// that a slow or silent server never holds up the window. It connects (again
// and again, with growing pauses, until it succeeds or is stopped), reads the
// current row at once, whenever the database announces new readings and
// whenever it listens anew, and hands each row over as a value.
//
// Threads: the owner makes it, moves it to its thread and from then on only
// calls abort() (from any thread) and invokes its slots through queued calls.
// All other members are touched by the worker's thread alone.
class DatabaseWorker : public QObject
{
    Q_OBJECT

public:
    // Seconds that connecting, or resetting a connection, may take.
    static constexpr int connectTimeoutSeconds = 5;
    // Pauses between attempts to connect: the first, and the longest.
    static constexpr int firstRetryMs = 2000;
    static constexpr int longestRetryMs = 60000;
    // While a server that could not be reached is waited for, how often a
    // connection to its port is tried: once it takes one, the client connects
    // at once rather than at the end of its pause.
    static constexpr int returnProbeMs = 2000;
    // How often the row is read where the server refuses to announce new
    // readings (LISTEN): as often as the web interface is asked.
    static constexpr int unannouncedReadMs = AbstractDatabaseSource::unannouncedReadSeconds * 1000;

    DatabaseWorker(const QString &databaseName, const QString &hostName, int port,
                   const QString &username, const QString &password, const QString &stationCode,
                   int unannouncedReadMs = DatabaseWorker::unannouncedReadMs);
    ~DatabaseWorker() override;

    // Thread-safe. From now on the worker does nothing new, and a call that
    // waits on the network returns at once (its sockets are shut down). Call
    // stop() after it.
    void abort();

public slots:
    // In the worker's thread: waits until no other worker holds the module,
    // then connects.
    void start();
    // In the worker's thread: closes the connections that are open, lets go of
    // the module and ends the thread.
    void stop();

signals:
    void connectedChanged(bool connected);
    // A row read from live_data.
    void liveDataRead(live_data_record record);
    // Connecting failed: once per outage, and again when its reason changed;
    // the reason in libpq's or the server's words, or the connect's own where
    // the server answers libpq.
    void connectionFailed(QString reason);
    // Any other classified database error, with the run time's message.
    void databaseError(QString message);
    // The server refuses to announce new readings, for the reason given in
    // its words: the row is read at intervals until it listens. Once until
    // it listens again, and again when the reason changed.
    void listenRefused(QString reason);

private slots:
    void connectToDB();
    void notification_pump();
    // Asks the server to listen again, and reads the row.
    void readUnannounced();

private:
    // Runs one module operation unless the worker is stopping; a call that
    // started is what abort() can interrupt. False when it did not run.
    template<typename Operation> bool moduleCall(Operation operation);
    // The module's socket watcher: keeps a duplicate of each socket it opens.
    static void socketChanged(void *worker, db_socket_role role, int socket);
    void keepAbortSocket(db_socket_role role, int socket);
    void readLiveData();
    // Reports the outage when a cause is known (again only when it changed),
    // and tries again after the current pause.
    void connectLater(bool connectFailed);
    // After each module call: notices a lost server, follows the sockets.
    void checkConnections();
    void loseConnection();
    void watchNotificationSocket();
    void retireNotificationNotifier();
    // Reads at intervals while the server refuses to listen, and says why.
    void followListening();
    void closeAbortSockets();
    // Tries the server's port between the pauses' ends (a host's only).
    void probeForReturn();
    void stopReturnProbe();

    // What connectToDB uses, fixed at construction.
    const QString target; // as the debug line shows it
    const QByteArray connectTarget;
    const QString hostName;
    const int port;
    const QString databaseName;
    const QByteArray username;
    const QByteArray password;
    const QByteArray stationCode;

    DBSignalAdapter *signalAdapter = nullptr;
    QTimer *retryTimer = nullptr;
    QTimer *returnProbeTimer = nullptr;
    QTcpSocket *returnProbe = nullptr;
    // The first try of this pause found the server's port closed: taking a
    // connection later means it is back. (One that answers at once refused
    // for a reason of its own, and the pause runs its course.)
    bool awayAtFirstProbe = false;
    int returnProbes = 0;
    QTimer *unannouncedReadTimer = nullptr;
    // The reason LISTEN was refused that the window was told of; empty: none.
    QString reportedListenRefusal;
    QSocketNotifier *notificationNotifier = nullptr;
    // The module announced another notification socket (or none) since the
    // notifier was made.
    bool notificationSocketReplaced = false;
    bool holdsModule = false;
    bool connected = false;
    // The reason the window was last told of in this outage; empty: none yet.
    QString reportedReason;
    // The notification connection was made again: what was sent meanwhile was
    // heard by nobody, so the row is read.
    bool listeningAnew = false;
    // Why the last connect failed, in the run time's words.
    QString connectError;
    int retryDelayMs = firstRetryMs;

    // Shared with the thread that calls abort().
    std::atomic<bool> stopping{false};
    std::atomic<bool> busy{false};
    QMutex abortLock;
    // Duplicates of the module's sockets, by db_socket_role.
    AbortSocket abortSockets[3];
};
