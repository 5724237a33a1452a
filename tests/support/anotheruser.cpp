/*
 * Runs a Python script under a second system account, so that a test can act as another user of
 * the machine. The constructor looks the account up or creates it, leaving either its id or an
 * error text. Both serve and ask go through start, which switches user and feeds the script over
 * standard input. They differ in lifetime: serve returns a running process that its owner ends by
 * letting go, while ask waits for the answer and returns text.
 */
#include "anotheruser.h"

#include <QFile>

#include <pwd.h>

namespace {
const char userName[] = "tarnwick-peer";
} // namespace

AnotherUser::AnotherUser()
{
    if (const passwd *user = ::getpwnam(userName)) {
        id = user->pw_uid;
        return;
    }
    QProcess useradd;
    useradd.setProcessChannelMode(QProcess::MergedChannels);
    useradd.start(QStringLiteral("useradd"),
                  {QStringLiteral("--system"), QStringLiteral("--user-group"),
                   QStringLiteral("--no-create-home"), QStringLiteral("--home-dir"),
                   QStringLiteral("/nonexistent"), QStringLiteral("--shell"),
                   QStringLiteral("/usr/sbin/nologin"), QString::fromLatin1(userName)});
    // The result is not checked, since the lookup that follows decides: useradd also fails where
    // the name was taken in between.
    useradd.waitForFinished(30000);
    // Another test may have made it meanwhile.
    if (const passwd *user = ::getpwnam(userName)) {
        id = user->pw_uid;
        return;
    }
    // Both texts go into a single arg() call, so that a percent sign in useradd's output is not
    // taken for a place marker. A program that never started has no output, hence its errorString.
    error = QStringLiteral("no user %1, and useradd could not make it (run as root): %2")
                .arg(QString::fromLatin1(userName),
                     useradd.error() == QProcess::FailedToStart
                         ? useradd.errorString()
                         : QString::fromLocal8Bit(useradd.readAll()).trimmed());
}

void AnotherUser::start(QProcess &process, const QStringList &arguments) const
{
    QFile script(QStringLiteral(SERVICES_DIR "/local-peer.py"));
    // The process is then left unstarted: the wait in serve fails and gives no server, and ask
    // returns an empty string.
    if (!script.open(QIODevice::ReadOnly))
        return;
    const QString name = QString::fromLatin1(userName);
    process.setWorkingDirectory(QStringLiteral("/"));
    // Changing both ids and dropping the supplementary groups needs root. The closing "-" makes
    // Python read its program from standard input, and what follows it becomes the script's own
    // arguments.
    process.start(QStringLiteral("setpriv"),
                  QStringList{QStringLiteral("--reuid=") + name, QStringLiteral("--regid=") + name,
                              QStringLiteral("--clear-groups"), QStringLiteral("/usr/bin/python3"),
                              QStringLiteral("-")}
                      + arguments);
    process.write(script.readAll());
    // Python runs the script only after the end of its input, so without this it would wait
    // forever. The buffered script is still written before the channel closes.
    process.closeWriteChannel();
}

void AnotherUser::End::operator()(QProcess *process) const
{
    process->kill();
    process->waitForFinished(5000);
    delete process;
}

AnotherUser::Process AnotherUser::serve(const QByteArray &reply, const QStringList &paths) const
{
    Process server(new QProcess);
    start(*server, QStringList{QStringLiteral("serve"), QString::fromUtf8(reply)} + paths);
    // Its first line says it listens; nothing is read past it.
    if (!server->waitForReadyRead(10000) || server->readLine() != "listening\n") {
        // The error output has to be read before the reset, which kills and deletes the process.
        qWarning("%s", server->readAllStandardError().constData());
        server.reset();
    }
    return server;
}

QString AnotherUser::ask(const QString &path, const QByteArray &request) const
{
    QProcess asking;
    start(asking, {QStringLiteral("ask"), path, QString::fromUtf8(request)});
    asking.waitForFinished(15000);
    return QString::fromUtf8(asking.readAllStandardOutput()).trimmed()
           + QString::fromUtf8(asking.readAllStandardError());
}
