#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QTcpServer>

class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 and a free port, for tests: serves set
// responses by path, records every request, and can hold a request unanswered.
class TestHttpServer : public QObject
{
    Q_OBJECT

public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    struct Request
    {
        QByteArray method;
        QByteArray path;
        Headers headers;
        QByteArray header(const QByteArray &name) const;
    };

    struct Response
    {
        int status = 200;
        QByteArray body;
        Headers headers;
        bool answer = true; // false: keep the connection open and never reply
        QByteArray raw;     // when set, sent as it is instead of a composed reply
        int dripMs = 0;     // when set, the reply goes out one byte every dripMs
        // When set, only a request with this Authorization header gets the
        // response; others get 401 and a request for Basic authentication.
        QByteArray authorization;
    };

    TestHttpServer();

    // "http://127.0.0.1:<port>"
    QString baseUrl() const;
    quint16 port() const;
    // Stops listening (connections are then refused) and listens again.
    void stop();
    bool restart(quint16 port);
    void serve(const QByteArray &path, const Response &response);
    void serve(const QByteArray &path, const QByteArray &body);

    // For paths without a response of their own: 404 unless changed.
    Response fallback = {404, {}, {}, true};

    QList<Request> requests;
    int openConnections = 0;
    int mostOpenConnections = 0;

signals:
    void requestReceived();

private:
    void accept();
    void readRequest(QTcpSocket *socket);

    QTcpServer server;
    QHash<QByteArray, Response> responses;
    QHash<QTcpSocket *, QByteArray> pending;
};
