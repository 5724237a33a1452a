/*
 * Runs the client once to its end and collects its two output streams separately, blocking the
 * caller meanwhile.
 */
#include "clientcommand.h"

#include <QProcess>
#include <QProcessEnvironment>

int runClientCommand(const QString &binary, const QString &folder, const QStringList &arguments,
                     QByteArray *out, QByteArray *err, const QString &input)
{
    QProcess client;
    if (!input.isEmpty())
        client.setStandardInputFile(input);
    client.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // No display is needed, nor any session.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    client.setProcessEnvironment(environment);
    client.start(binary, arguments);
    // A program that could not be started also ends up here. On -1 neither out nor err is written,
    // so they keep what the caller had in them. One still running after the wait is killed as
    // client goes out of scope.
    if (!client.waitForFinished(30000) || client.exitStatus() != QProcess::NormalExit)
        return -1;
    *out = client.readAllStandardOutput();
    *err = client.readAllStandardError();
    return client.exitCode();
}
