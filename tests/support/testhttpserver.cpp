/*
 * Collects what each socket sends until a request's head is complete, notes the request, picks a
 * response by path and closes the connection after the reply. Everything runs on Qt signals, so
 * the thread that owns the server needs a running event loop. Per-socket buffers last from the
 * first bytes to the disconnect.
 */
#include "testhttpserver.h"

#include <QTcpSocket>
#include <QTimer>

#include <memory>

QByteArray TestHttpServer::Request::header(const QByteArray &name) const
{
    // The first match wins; a missing header and an empty one both give an empty array.
    for (const auto &header : headers)
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    return QByteArray();
}

TestHttpServer::TestHttpServer()
{
    // Port 0 lets the system pick a free port.
    if (!server.listen(QHostAddress::LocalHost, 0))
        qFatal("test HTTP server cannot listen: %s", qPrintable(server.errorString()));
    connect(&server, &QTcpServer::newConnection, this, &TestHttpServer::accept);
}

QString TestHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
}

quint16 TestHttpServer::port() const
{
    return server.serverPort();
}

void TestHttpServer::stop()
{
    // Only listening ends; accepted sockets stay open. The port reads as 0 from here on, so take
    // port() before stopping to pass it to restart().
    server.close();
}

bool TestHttpServer::restart(quint16 port)
{
    return server.listen(QHostAddress::LocalHost, port);
}

void TestHttpServer::serve(const QByteArray &path, const Response &response)
{
    responses.insert(path, response);
}

void TestHttpServer::serve(const QByteArray &path, const QByteArray &body)
{
    Response response;
    response.body = body;
    serve(path, response);
}

void TestHttpServer::accept()
{
    // One signal can stand for several waiting connections, hence the loop.
    while (QTcpSocket *socket = server.nextPendingConnection()) {
        socket->setParent(this);
        mostOpenConnections = qMax(mostOpenConnections, ++openConnections);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            --openConnections;
            pending.remove(socket);
            // Deleted later, because this runs inside the socket's own signal.
            socket->deleteLater();
        });
    }
}

void TestHttpServer::readRequest(QTcpSocket *socket)
{
    // A head may arrive in pieces; they gather here until the blank line.
    QByteArray &buffer = pending[socket];
    buffer += socket->readAll();
    const int end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;

    const QList<QByteArray> lines = buffer.left(end).split('\n');
    buffer.remove(0, end + 4);
    Request request;
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.path = requestLine.value(1);
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(':');
        // Cut at the first colon, so "Host: a:80" gives "Host" and "a:80".
        if (colon > 0)
            request.headers.append(
                {lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
    }
    // Recorded before the response is chosen, so refused and unanswered requests count too.
    requests.append(request);

    Response response = responses.value(request.path, fallback);
    if (!response.authorization.isEmpty()
        && request.header("Authorization") != response.authorization) {
        // Replaces the whole copy, raw, dripMs and answer included; the stored response stays as
        // it was.
        response
            = {401, "authorization required", {{"WWW-Authenticate", "Basic realm=\"station\""}}};
    }
    emit requestReceived();
    if (!response.answer)
        return;

    if (!response.raw.isEmpty()) {
        socket->write(response.raw);
        socket->disconnectFromHost();
        return;
    }
    static const QHash<int, QByteArray> reasons
        = {{200, "OK"},           {301, "Moved Permanently"}, {302, "Found"},
           {401, "Unauthorized"}, {404, "Not Found"},         {500, "Internal Server Error"}};
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(response.status) + ' '
                       + reasons.value(response.status, "Status") + "\r\n";
    reply += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    reply += "Connection: close\r\n";
    for (const auto &header : std::as_const(response.headers))
        reply += header.first + ": " + header.second + "\r\n";
    reply += "\r\n" + response.body;
    if (response.dripMs > 0) {
        // A child of the socket, so the dripping stops when the socket is deleted.
        auto *drip = new QTimer(socket);
        // Shared, as the lambda's own captures are const. With dripMs 10, a reply of 100 bytes
        // takes about a second, and the tick after the last byte closes the connection.
        auto sent = std::make_shared<qsizetype>(0);
        connect(drip, &QTimer::timeout, socket, [socket, reply, sent] {
            if (*sent < reply.size())
                socket->write(reply.mid((*sent)++, 1));
            else
                socket->disconnectFromHost();
        });
        drip->start(response.dripMs);
        return;
    }
    socket->write(reply);
    socket->disconnectFromHost();
}
