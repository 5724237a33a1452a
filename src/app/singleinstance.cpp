#include "singleinstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <utility>

#include "common/logging.h"

namespace {
const QByteArray activateRequest = QByteArrayLiteral("activate\n");
const QByteArray activatedReply = QByteArrayLiteral("activated\n");
constexpr int answerTimeoutMs = 15000;

// A socket path in the user's own runtime folder (mode 0700); on Windows a
// pipe name with the user's name in it.
QString nameFor(const QString &storeKey)
{
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(storeKey.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
#ifdef Q_OS_WIN
    return QStringLiteral("tarnwick-desktop-%1-%2").arg(qEnvironmentVariable("USERNAME"), hash);
#else
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return QDir(folder).filePath(QStringLiteral("tarnwick-desktop-%1").arg(hash));
#endif
}
} // namespace

SingleInstance::SingleInstance(const QString &storeKey)
    : serverName(nameFor(storeKey))
{
    server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server, &QLocalServer::newConnection, this, &SingleInstance::answer);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::claim()
{
#ifdef Q_OS_WIN
    lock = std::make_unique<QLockFile>(QDir::temp().filePath(serverName + QStringLiteral(".lock")));
#else
    lock = std::make_unique<QLockFile>(serverName + QStringLiteral(".lock"));
#endif
    if (!lock->tryLock(0))
        return false;
    // Whatever socket is there was left by a client that is gone. Without a
    // socket of its own the client still runs; later starts cannot reach it.
    QLocalServer::removeServer(serverName);
    if (!server.listen(serverName))
        qCDebug(lcWindow) << "Cannot listen for later starts:" << server.errorString();
    return true;
}

bool SingleInstance::activateRunning()
{
    // The running client may still be starting: give it a moment to listen.
    QDeadlineTimer deadline(3000);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(serverName);
        if (socket.waitForConnected(500)) {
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

void SingleInstance::acceptRequests()
{
    accepting = true;
    const QList<QPointer<QLocalSocket>> requests = std::exchange(waiting, {});
    for (const QPointer<QLocalSocket> &socket : requests)
        activate(socket);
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
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            if (socket->readLine() != activateRequest)
                socket->disconnectFromServer();
            else if (accepting)
                activate(socket);
            else {
                qCDebug(lcWindow) << "Another start waits for the window";
                waiting << socket;
            }
        });
    }
}
