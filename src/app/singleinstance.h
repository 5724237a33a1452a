#pragma once

#include <QList>
#include <QLocalServer>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

#include <memory>

class QLocalSocket;
class QLockFile;

// One client per user and settings store. The first start takes a lock file
// and listens on a local socket beside it, both private to the user; a later
// start finds the lock taken and asks the running client, through the socket,
// to show its window. A lock left by a killed client is stale and taken over.
// Requests that come while the window is still being made wait until
// acceptRequests(), and are answered only once they have been acted on.
// Commands ask the running client the same way (statusAsked()). A caller
// that sends no request in time, or an overlong one, is dropped.
// On Linux and Unix the socket lives in a folder of the user's alone
// (SocketFolder), and each side asks the system whose process is at the
// other end: the client answers only its own user, and a start or a
// command asks only a client of its own user.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // storeKey: what tells one settings store from another (its file).
    explicit SingleInstance(const QString &storeKey);
    ~SingleInstance() override;

    // True when this is the first client (it holds the lock); it then answers
    // later starts. True also where the socket's folder is not safe
    // (problem()): the client then runs alone, without lock or socket.
    bool claim();
    // Asks the running client to show its window; true when it confirmed.
    // refused: why it was not asked although something answered there (a
    // server of another user).
    bool activateRunning(QString *refused = nullptr);
    // A connection to the running client, for a command's question; none
    // where no client runs (or it does not take connections), or where the
    // server is another user's (refused then says so).
    std::unique_ptr<QLocalSocket> connectToRunning(QString *refused = nullptr) const;
    // Why the socket's folder is not used, naming it; empty where it is (and
    // always on Windows).
    QString problem() const { return folderProblem; }
    // From now on activationRequested() has a receiver: requests that came
    // before are acted on now, later ones at once.
    void acceptRequests();

    // The name of the socket (a pipe's on Windows) for a settings store.
    static QString serverNameFor(const QString &storeKey);

    // How long a caller has to send its request, and how long it may be.
    static constexpr int requestWithinMs = 10000;
    static constexpr qint64 requestLimit = 64 * 1024;

signals:
    void activationRequested();
    // A command's question (request, its first line) to be answered on socket.
    void statusAsked(QLocalSocket *socket, const QByteArray &request);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool listen();
    void listenAgain();
    // Why socket, just connected, is not to be asked: its server is another
    // user's; empty where it is this user's (always on Windows).
    QString foreignServer(const QLocalSocket &socket) const;
    void answer();
    void take(QLocalSocket *socket, const QByteArray &request);
    void activate(QLocalSocket *socket);

    QString serverName;
    QString folderProblem;
    std::unique_ptr<QLockFile> lock;
    QLocalServer server;
    bool accepting = false;
    // Listening is this client's to keep up (it holds the lock).
    bool listens = false;
    bool listenAgainQueued = false;
    // Requests waiting for acceptRequests(); a socket may be gone meanwhile
    // (its client gave up), an activation still counts.
    QList<QPair<QPointer<QLocalSocket>, QByteArray>> waiting;
};
