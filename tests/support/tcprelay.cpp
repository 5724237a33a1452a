#include "tcprelay.h"

#include <QTcpSocket>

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
    relaying = false;
    return listen();
}

bool TcpRelay::relay()
{
    relaying = true;
    return listen();
}

bool TcpRelay::listen()
{
    return server.isListening() || server.listen(QHostAddress::LocalHost, reservedPort);
}

void TcpRelay::accept()
{
    while (QTcpSocket *client = server.nextPendingConnection()) {
        ++acceptedCount;
        sockets << client;
        if (!relaying)
            continue; // never read, never answer
        auto *upstream = new QTcpSocket(client);
        sockets << upstream;
        connect(client, &QTcpSocket::readyRead, upstream,
                [client, upstream] { upstream->write(client->readAll()); });
        connect(upstream, &QTcpSocket::readyRead, client,
                [client, upstream] { client->write(upstream->readAll()); });
        connect(client, &QTcpSocket::disconnected, upstream, &QTcpSocket::disconnectFromHost);
        connect(upstream, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
        upstream->connectToHost(QHostAddress::LocalHost, targetPort);
    }
}

void TcpRelay::dropConnections()
{
    for (const QPointer<QTcpSocket> &socket : std::as_const(sockets))
        if (socket)
            socket->abort();
    // Accepted sockets belong to the server, each with its upstream as a child.
    for (const QPointer<QTcpSocket> &socket : std::as_const(sockets))
        if (socket && socket->parent() == &server)
            delete socket.data();
    sockets.clear();
}
