#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

class QTemporaryDir;

// The client's program run as a command, as a bar or a script runs it: no
// display, no session, in dir's cwd/ beside the client of that folder (its
// runtime folder is dir). The test's own servers answer while it is waited
// for. Built with the client's program as CLIENT_BINARY.
class CommandProcess
{
public:
    // output: a file for standard output instead of the test's pipe.
    CommandProcess(const QTemporaryDir &dir, const QStringList &arguments,
                   const QString &output = {});
    // In environment rather than environmentFor(dir).
    CommandProcess(const QTemporaryDir &dir, const QStringList &arguments,
                   const QProcessEnvironment &environment);
    ~CommandProcess();

    // What a command beside the client of dir runs with.
    static QProcessEnvironment environmentFor(const QTemporaryDir &dir);

    // Its status once it ended within ms; -1 where it did not.
    int finish(int ms = 30000);
    // What it printed on standard output so far, line by line.
    QStringList lines();
    // Until a line that holds text has come, within ms.
    bool waitForLineWith(const QString &text, int ms = 10000);

    QProcess process;
    QByteArray out;
    QByteArray err;

private:
    void collect();
};
