#include "hostprocess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QUuid>

#ifndef _WIN32
#include <signal.h>
#endif

namespace {
#ifdef _WIN32
QString quoted(const QString &word)
{
    QString escaped = word;
    escaped.replace(QLatin1String("'"), QLatin1String("'\\''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}
#endif
} // namespace

int HostProcess::run(const QString &program, const QStringList &arguments, int timeoutMs)
{
#ifdef _WIN32
    // The status comes back through a file of the host's /tmp (Z:\tmp here).
    const QString status = QStringLiteral("/tmp/tarnwick-host-%1.status")
                               .arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
    // Nothing of the test's own output is left to the program: a server it
    // starts would hold it open, and the test would seem never to end.
    QString command
        = QStringLiteral("for fd in $(ls /proc/$$/fd); do [ \"$fd\" -gt 2 ] && eval \"exec "
                         "$fd>&-\" 2>/dev/null; done; "
                         "exec </dev/null >/dev/null 2>&1; PATH=/usr/sbin:/usr/bin:/sbin:/bin; ");
    command += quoted(program);
    for (const QString &argument : arguments)
        command += QLatin1Char(' ') + quoted(argument);
    command += QStringLiteral("; echo $? >%1.part && mv %1.part %1").arg(status);
    if (!QProcess::startDetached(QStringLiteral("/bin/bash"), {QStringLiteral("-c"), command}))
        return -1;
    QDeadlineTimer deadline(timeoutMs);
    QFile result(status);
    while (!result.exists() && !deadline.hasExpired())
        QThread::msleep(20);
    if (!result.open(QIODevice::ReadOnly))
        return -1;
    const int code = result.readAll().trimmed().toInt();
    result.remove();
    return code;
#else
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
#endif
}

namespace {
#ifdef _WIN32
// The host's kill takes the signal by its name alone.
constexpr int stopSignal = 0;
constexpr int continueSignal = 0;
#else
constexpr int stopSignal = SIGSTOP;
constexpr int continueSignal = SIGCONT;
#endif

bool sendSignal(qint64 pid, const char *name, [[maybe_unused]] int number)
{
    if (pid <= 0)
        return false;
#ifdef _WIN32
    return HostProcess::run(QStringLiteral("kill"),
                            {QStringLiteral("-%1").arg(QLatin1String(name)), QString::number(pid)})
           == 0;
#else
    return ::kill(pid_t(pid), number) == 0;
#endif
}
} // namespace

bool HostProcess::stop(qint64 pid)
{
    return sendSignal(pid, "STOP", stopSignal);
}

bool HostProcess::resume(qint64 pid)
{
    return sendSignal(pid, "CONT", continueSignal);
}
