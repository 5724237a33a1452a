#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

class QTemporaryDir;

// The real client in a folder of its own (its settings file in cwd/ and its
// runtime folder, so that its single-instance lock is its own), with
// everything it writes collected. Built with the client's program as
// CLIENT_BINARY.
class ClientProcess
{
public:
    explicit ClientProcess(const QTemporaryDir &dir,
                           const QString &platform = QStringLiteral("offscreen"));
    ~ClientProcess();

    void start(const QStringList &arguments = {});
    // Until it ends; its exit code, or -1 when it did not end in time.
    int finish(int ms = 10000);
    // Standard output and error together (unless separated first).
    QStringList lines();
    bool waitForLine(const QString &line, int ms = 10000);
    // The single-instance socket of the client in dir, once it listens;
    // empty before.
    static QString socketIn(const QTemporaryDir &dir);

    QProcess process;
    QProcessEnvironment environment;

private:
    QByteArray output;
};
