#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>

class QTcpSocket;

// A port on 127.0.0.1 standing in for a database server, in one of four
// states: closed (nothing listens), silent (accepts connections and never
// reads or answers), holding (accepts connections and relays them later), or
// relaying every connection to a real server. Runs on
// the thread that made it, through its event loop.
class TcpRelay : public QObject
{
    Q_OBJECT

public:
    explicit TcpRelay(quint16 targetPort);
    ~TcpRelay() override;

    // Fixed for the relay's life.
    quint16 port() const { return reservedPort; }

    void close();
    // False when the port cannot be taken again.
    bool silent();
    bool relay();
    // Takes connections and keeps them waiting, unanswered, until relay().
    bool hold();
    // Ends the connections made so far, as a server that goes away does, and
    // closes the next refusals connections the moment they come (a server not
    // back yet); later ones are handled as before.
    void cut(int refusals);

    // Connections accepted so far.
    int accepted() const { return acceptedCount; }

private:
    bool listen();
    void accept();
    void relayConnection(QTcpSocket *client);
    void dropConnections();

    const quint16 targetPort;
    quint16 reservedPort = 0;
    bool relaying = false;
    bool holding = false;
    QList<QPointer<QTcpSocket>> held;
    int acceptedCount = 0;
    int refusalsLeft = 0;
    QTcpServer server;
    QList<QPointer<QTcpSocket>> sockets;
};
