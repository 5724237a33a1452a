#include "singleinstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QEvent>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <utility>

#ifndef Q_OS_WIN
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>
#endif

#include "app/socketfolder.h"
#include "common/logging.h"

namespace {
const QByteArray activateRequest = QByteArrayLiteral("activate\n");
const QByteArray activatedReply = QByteArrayLiteral("activated\n");
constexpr int answerTimeoutMs = 15000;

#ifndef Q_OS_WIN
// The user of the process at the other end of a connected local socket, as
// the system saw it connect; none where the system does not say.
std::optional<uid_t> peerUser(const QLocalSocket &socket)
{
    const int fd = int(socket.socketDescriptor());
#ifdef SO_PEERCRED
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0
        && size == sizeof credentials)
        return credentials.uid;
#else
    uid_t uid = 0;
    gid_t gid = 0;
    if (::getpeereid(fd, &uid, &gid) == 0)
        return uid;
#endif
    return std::nullopt;
}
#endif
} // namespace

// A socket path in a folder of the user's alone (SocketFolder); on Windows a
// pipe name with the user's name in it.
QString SingleInstance::serverNameFor(const QString &storeKey)
{
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(storeKey.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
#ifdef Q_OS_WIN
    return QStringLiteral("tarnwick-desktop-%1-%2").arg(qEnvironmentVariable("USERNAME"), hash);
#else
    return QDir(SocketFolder().path()).filePath(QStringLiteral("tarnwick-desktop-%1").arg(hash));
#endif
}

SingleInstance::SingleInstance(const QString &storeKey)
    : serverName(serverNameFor(storeKey))
{
#ifndef Q_OS_WIN
    folderProblem = SocketFolder().check();
    // Qt's server closes itself, and removes its socket, when accept() fails
    // (no descriptor left: EMFILE). A child of the server goes then (its
    // listening notifier), and whenever a connection ends and gives back
    // its descriptor: each time is one to listen again.
    server.installEventFilter(this);
#endif
    server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server, &QLocalServer::newConnection, this, &SingleInstance::answer);
}

SingleInstance::~SingleInstance()
{
    // The server's own end closes its connections: nothing to listen again for.
    listens = false;
    server.removeEventFilter(this);
}

bool SingleInstance::claim()
{
#ifdef Q_OS_WIN
    lock = std::make_unique<QLockFile>(QDir::temp().filePath(serverName + QStringLiteral(".lock")));
#else
    // In a folder that is not the user's alone another user could make the
    // socket first or reach it: the client runs without one, and without
    // the lock beside it, rather than there.
    folderProblem = SocketFolder().make();
    if (!folderProblem.isEmpty())
        return true;
    lock = std::make_unique<QLockFile>(serverName + QStringLiteral(".lock"));
#endif
    if (!lock->tryLock(0))
        return false;
    listens = true;
    // Without a socket of its own the client still runs; later starts cannot reach it.
    if (!listen())
        qCDebug(lcWindow) << "Cannot listen for later starts:" << server.errorString();
    return true;
}

bool SingleInstance::listen()
{
    // Whatever socket is there was left by a client that is gone, or by this
    // one's server as it closed: the folder is the user's alone.
    QLocalServer::removeServer(serverName);
    return server.listen(serverName);
}

void SingleInstance::listenAgain()
{
    listenAgainQueued = false;
    if (!listens || server.isListening())
        return;
    const QString why = server.errorString();
    if (listen())
        qCDebug(lcWindow) << "Listening again for later starts, after:" << why;
    else
        qCDebug(lcWindow) << "Cannot listen again yet:" << server.errorString();
}

bool SingleInstance::eventFilter(QObject *watched, QEvent *event)
{
    // Queued: the child is still being destroyed.
    if (watched == &server && event->type() == QEvent::ChildRemoved && listens && !listenAgainQueued
        && !server.isListening()) {
        listenAgainQueued = true;
        QMetaObject::invokeMethod(this, &SingleInstance::listenAgain, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

bool SingleInstance::activateRunning(QString *refused)
{
    // The running client may still be starting: give it a moment to listen.
    QDeadlineTimer deadline(3000);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(serverName);
        if (socket.waitForConnected(500)) {
            if (const QString foreign = foreignServer(socket); !foreign.isEmpty()) {
                socket.abort();
                if (refused)
                    *refused = foreign;
                return false;
            }
            socket.write(activateRequest);
            socket.waitForBytesWritten(1000);
            // It answers once its window is up, which may take a keyring's
            // answer or two (each bounded by a few seconds).
            QDeadlineTimer answer(answerTimeoutMs);
            while (socket.bytesAvailable() < activatedReply.size()
                   && socket.state() == QLocalSocket::ConnectedState && !answer.hasExpired())
                socket.waitForReadyRead(int(std::min<qint64>(answer.remainingTime(), 1000)));
            return socket.readAll() == activatedReply;
        }
        QThread::msleep(100);
    }
    return false;
}

std::unique_ptr<QLocalSocket> SingleInstance::connectToRunning(QString *refused) const
{
    if (!folderProblem.isEmpty())
        return nullptr;
    // No socket, or one that refuses: no client (a stale socket of a killed
    // one refuses too). A client that is starting listens within moments of
    // taking its lock.
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(serverName);
    if (!socket->waitForConnected(1000))
        return nullptr;
    // Nothing is sent to another user's server, and nothing taken from it.
    if (const QString foreign = foreignServer(*socket); !foreign.isEmpty()) {
        socket->abort();
        if (refused)
            *refused = foreign;
        return nullptr;
    }
    return socket;
}

QString SingleInstance::foreignServer(const QLocalSocket &socket) const
{
#ifdef Q_OS_WIN
    Q_UNUSED(socket)
    return QString();
#else
    const std::optional<uid_t> user = peerUser(socket);
    if (user == ::geteuid())
        return QString();
    if (!user)
        return tr("Whose program serves %1 cannot be told: it was not asked.").arg(serverName);
    return tr("%1 is served by a program of another user (uid %2), not by this user's "
              "tarnwick-desktop: it was not asked.")
        .arg(serverName)
        .arg(*user);
#endif
}

void SingleInstance::acceptRequests()
{
    accepting = true;
    const auto requests = std::exchange(waiting, {});
    for (const auto &[socket, request] : requests) {
        if (request == activateRequest)
            activate(socket);
        else if (socket)
            emit statusAsked(socket, request);
    }
}

void SingleInstance::activate(QLocalSocket *socket)
{
    emit activationRequested();
    if (!socket)
        return;
    socket->write(activatedReply);
    socket->disconnectFromServer();
}

void SingleInstance::answer()
{
    while (QLocalSocket *socket = server.nextPendingConnection()) {
#ifndef Q_OS_WIN
        // Another user's process learns nothing: closed before anything is read or sent.
        if (const std::optional<uid_t> user = peerUser(*socket); user != ::geteuid()) {
            qCDebug(lcWindow).nospace() << "A connection of another user (uid "
                                        << (user ? qlonglong(*user) : -1) << "), closed unanswered";
            socket->abort();
            socket->deleteLater();
            continue;
        }
#endif
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // What a caller sends beyond its request waits in the system's buffer, not here.
        socket->setReadBufferSize(requestLimit);
        auto *unasked = new QTimer(socket);
        unasked->setSingleShot(true);
        connect(unasked, &QTimer::timeout, socket, [socket] {
            qCDebug(lcWindow) << "A connection that asked nothing, closed";
            socket->abort();
            socket->deleteLater();
        });
        unasked->start(requestWithinMs);
        const auto readRequest = [this, socket, unasked] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() >= requestLimit) {
                    qCDebug(lcWindow) << "An overlong request, refused";
                    socket->abort();
                    socket->deleteLater();
                }
                return;
            }
            delete unasked;
            disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
            take(socket, socket->readLine());
        };
        connect(socket, &QLocalSocket::readyRead, this, readRequest);
        // A request may have come with the connection.
        if (socket->bytesAvailable() > 0)
            readRequest();
    }
}

void SingleInstance::take(QLocalSocket *socket, const QByteArray &request)
{
    if (!accepting) {
        qCDebug(lcWindow) << "Another start waits for the window";
        waiting << qMakePair(QPointer<QLocalSocket>(socket), request);
    } else if (request == activateRequest) {
        activate(socket);
    } else {
        emit statusAsked(socket, request);
    }
}
