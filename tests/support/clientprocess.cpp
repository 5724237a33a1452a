/*
 * Runs the client as a child process in the cwd/ folder of a temporary directory and follows it
 * through its output, with standard error merged in. The constructor only prepares the
 * environment; start launches the program, after which waitForLine and finish wait on it. Output
 * is gathered in one growing buffer, so a line seen once is found again later. Destruction kills a
 * client that still runs.
 */
#include "clientprocess.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include "app/singleinstance.h"

ClientProcess::ClientProcess(const QTemporaryDir &dir, const QString &platform)
{
    process.setWorkingDirectory(dir.filePath(QStringLiteral("cwd")));
    process.setProcessChannelMode(QProcess::MergedChannels);
    environment = QProcessEnvironment::systemEnvironment();
    // Keeps the client's runtime files in the test's own directory, where socketIn looks for the
    // socket.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    // A pattern inherited from the caller would alter the messages' text, and waitForLine compares
    // whole lines.
    environment.remove(QStringLiteral("QT_MESSAGE_PATTERN"));
    if (platform.isEmpty()) {
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("DISPLAY"));
    } else {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    }
}

ClientProcess::~ClientProcess()
{
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
    }
}

void ClientProcess::start(const QStringList &arguments)
{
    // Handed over at the start because QProcess takes a copy: changes to environment after this do
    // not reach the running client.
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(CLIENT_BINARY), arguments);
    process.waitForStarted(5000);
}

int ClientProcess::finish(int ms)
{
    // A timeout, a crash and a program that never started all give -1.
    if (!process.waitForFinished(ms) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

QStringList ClientProcess::lines()
{
    // readAll empties the process's buffer, so the text is appended and split anew at each call.
    // The last entry may be a line still being written.
    output += process.readAll();
    return QString::fromLocal8Bit(output).split(u'\n', Qt::SkipEmptyParts);
}

QString ClientProcess::socketIn(const QTemporaryDir &dir)
{
#ifdef Q_OS_WIN
    // A pipe, named after the settings file in cwd/, once the client listens.
    const QString pipe = QStringLiteral("\\\\.\\pipe\\")
                         + SingleInstance::serverNameFor(
                             QDir(dir.filePath(QStringLiteral("cwd")))
                                 .absoluteFilePath(QStringLiteral("tarnwick-desktop.ini")));
    // The 1 is a wait in milliseconds; 0 would mean the pipe's default timeout instead.
    return WaitNamedPipeW(reinterpret_cast<const wchar_t *>(pipe.utf16()), 1) ? pipe : QString();
#endif
    // Sockets are not regular files, so entryList leaves them out unless QDir::System is given.
    const QStringList sockets
        = QDir(dir.path()).entryList({QStringLiteral("tarnwick-desktop-*")}, QDir::System);
    for (const QString &name : sockets)
        if (!name.endsWith(QLatin1String(".lock")))
            return dir.filePath(name);
    return QString();
}

bool ClientProcess::waitForLine(const QString &line, int ms)
{
    // qWaitFor runs the event loop between its checks, which lets QProcess take in new output.
    return QTest::qWaitFor([&] { return lines().contains(line); }, ms);
}
