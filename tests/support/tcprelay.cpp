/*
 * Listens on a local port and treats each new connection by the current state: refuse it, relay
 * it, hold it or ignore it. The sockets are tracked through QPointers, since either end can go
 * away by itself. Changing the state keeps existing connections; close() and cut() drop them.
 */
#include "tcprelay.h"

#include <QTcpSocket>

#include <utility>

TcpRelay::TcpRelay(quint16 targetPort)
    : targetPort(targetPort)
{
    // Take a free port and give it back: it is this relay's from now on.
    server.listen(QHostAddress::LocalHost, 0);
    reservedPort = server.serverPort();
    server.close();
    connect(&server, &QTcpServer::newConnection, this, &TcpRelay::accept);
}

TcpRelay::~TcpRelay()
{
    dropConnections();
}

void TcpRelay::close()
{
    server.close();
    dropConnections();
}

bool TcpRelay::silent()
{
    // Clients already held stay in the list, and a later relay() still connects them.
    relaying = false;
    holding = false;
    return listen();
}

bool TcpRelay::hold()
{
    relaying = false;
    holding = true;
    return listen();
}

bool TcpRelay::relay()
{
    relaying = true;
    holding = false;
    // The exchange empties the list first, so a second relay() does not wire a client twice.
    // Clients deleted meanwhile read as null.
    for (const QPointer<QTcpSocket> &client : std::exchange(held, {}))
        if (client)
            relayConnection(client);
    return listen();
}

bool TcpRelay::listen()
{
    return server.isListening() || server.listen(QHostAddress::LocalHost, reservedPort);
}

void TcpRelay::cut(int refusals)
{
    dropConnections();
    refusalsLeft = refusals;
}

void TcpRelay::accept()
{
    while (QTcpSocket *client = server.nextPendingConnection()) {
        ++acceptedCount;
        // After cut(2), the first two connections are aborted and the third is handled by state;
        // all three add to acceptedCount.
        if (refusalsLeft > 0) {
            --refusalsLeft;
            client->abort();
            client->deleteLater();
            continue;
        }
        sockets << client;
        if (relaying)
            relayConnection(client);
        else if (holding)
            held << client;
        // otherwise never read, never answer
    }
}

void TcpRelay::relayConnection(QTcpSocket *client)
{
    // As a child of the client, it is deleted together with it.
    auto *upstream = new QTcpSocket(client);
    sockets << upstream;
    connect(client, &QTcpSocket::readyRead, upstream,
            [client, upstream] { upstream->write(client->readAll()); });
    connect(upstream, &QTcpSocket::readyRead, client,
            [client, upstream] { client->write(upstream->readAll()); });
    // disconnectFromHost() first sends what is still waiting to be written, so the last bytes of
    // one side reach the other before it closes.
    connect(client, &QTcpSocket::disconnected, upstream, &QTcpSocket::disconnectFromHost);
    connect(upstream, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
    upstream->connectToHost(QHostAddress::LocalHost, targetPort);
    // What a held client sent meanwhile goes out once connected.
    upstream->write(client->readAll());
}

void TcpRelay::dropConnections()
{
    // Aborting can set off the disconnected handlers of the other end, so both ends still exist
    // while this loop runs. Deleting comes afterwards, and the QPointers of upstreams deleted with
    // their client turn null.
    for (const QPointer<QTcpSocket> &socket : std::as_const(sockets))
        if (socket)
            socket->abort();
    // Accepted sockets belong to the server, each with its upstream as a child.
    for (const QPointer<QTcpSocket> &socket : std::as_const(sockets))
        if (socket && socket->parent() == &server)
            delete socket.data();
    sockets.clear();
}
