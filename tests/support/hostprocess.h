#pragma once

#include <QString>
#include <QStringList>

// Programs of the machine the tests' servers run on (pg_ctlcluster, kill):
// started as they are on Linux; under Wine, whose host runs the servers,
// through the host's bash (Wine starts a Linux program, but cannot wait for
// it or learn its status).
namespace HostProcess {
// The program's exit status; -1 where it did not end within timeoutMs.
int run(const QString &program, const QStringList &arguments, int timeoutMs = 120000);
// Stops and resumes a process, as a debugger would.
bool stop(qint64 pid);
bool resume(qint64 pid);
} // namespace HostProcess
