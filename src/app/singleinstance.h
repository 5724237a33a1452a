#pragma once

#include <QList>
#include <QLocalServer>
#include <QObject>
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
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // storeKey: what tells one settings store from another (its file).
    explicit SingleInstance(const QString &storeKey);
    ~SingleInstance() override;

    // True when this is the first client (it holds the lock); it then answers
    // later starts.
    bool claim();
    // Asks the running client to show its window; true when it confirmed.
    bool activateRunning();
    // From now on activationRequested() has a receiver: requests that came
    // before are acted on now, later ones at once.
    void acceptRequests();

signals:
    void activationRequested();

private:
    void answer();
    void activate(QLocalSocket *socket);

    QString serverName;
    std::unique_ptr<QLockFile> lock;
    QLocalServer server;
    bool accepting = false;
    // Requests waiting for acceptRequests(); a socket may be gone meanwhile
    // (its client gave up), the request still counts.
    QList<QPointer<QLocalSocket>> waiting;
};
