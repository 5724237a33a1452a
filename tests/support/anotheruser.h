#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

// A second user of the machine, for what another user can make or reach of
// the client's: made with useradd where it is missing (the suite runs as
// root) and kept for later runs, which may share it. Its programs are the
// Python scripts of the tests' services given on standard input, so that
// it needs no access to the build or the source folder. Built with
// SERVICES_DIR.
class AnotherUser
{
public:
    AnotherUser();

    // Empty where the user is there; else why it could not be made.
    QString problem() const { return error; }
    uint uid() const { return id; }

    struct End
    {
        void operator()(QProcess *process) const;
    };
    // A program of the user's, ended as it goes.
    using Process = std::unique_ptr<QProcess, End>;

    // A server of the user's on each of paths (services/local-peer.py), once
    // it listens; none where it does not. It answers reply to every caller
    // and prints a line "got <bytes>" of what each sent.
    Process serve(const QByteArray &reply, const QStringList &paths) const;
    // What the user has of a connection to path that sends request: the
    // script's line ("refused <error>", or "got <bytes> <end>").
    QString ask(const QString &path, const QByteArray &request) const;

private:
    void start(QProcess &process, const QStringList &arguments) const;

    QString error;
    uint id = 0;
};
